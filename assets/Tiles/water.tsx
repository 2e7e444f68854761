<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="water" tilewidth="32" tileheight="32" tilecount="1" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0">
  <properties>
   <property name="tile" value="Tiles/water"/>
  </properties>
  <image source="Sprites/water.png" width="32" height="32"/>
 </tile>
</tileset>
