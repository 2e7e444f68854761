<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="ground" tilewidth="16" tileheight="16" tilecount="8" columns="4">
 <image source="ground.png" width="64" height="32"/>
 <tile id="1" type="Spike">
  <properties>
   <property name="damage" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="2" class="Ice"/>
</tileset>
