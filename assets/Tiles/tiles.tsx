<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="tiles" tilewidth="32" tileheight="32" tilecount="2" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0">
  <properties>
   <property name="tile" value="Tiles/ground"/>
  </properties>
  <image source="Sprites/ground.png" width="32" height="32"/>
 </tile>
 <tile id="1">
  <properties>
   <property name="tile" value="Tiles/wall"/>
  </properties>
  <image source="Sprites/wall.png" width="32" height="32"/>
 </tile>
</tileset>
