# Libraries from Debian packages; scripts/setup-deps installs them.
find_package(PkgConfig REQUIRED)
find_package(box2d REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(GIF REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
# The Java native interface of the Android host bridge (headers here; the JVM for its tests).
# CMake's own search knows no Debian JDK newer than 11 unless default-java is installed.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND NOT EXISTS /usr/lib/jvm/default-java)
  file(GLOB SLINGBALL_DEBIAN_JDKS /usr/lib/jvm/java-*-openjdk-*)
  if(SLINGBALL_DEBIAN_JDKS)
    list(GET SLINGBALL_DEBIAN_JDKS 0 JAVA_HOME)
  endif()
endif()
find_package(JNI REQUIRED COMPONENTS JVM)

add_library(slingball_deps INTERFACE)
target_link_libraries(slingball_deps INTERFACE
  box2d::box2d PkgConfig::SDL2 nlohmann_json::nlohmann_json pugixml::pugixml ZLIB::ZLIB
  SQLite::SQLite3 CURL::libcurl GIF::GIF OpenSSL::Crypto Threads::Threads)
target_include_directories(slingball_deps SYSTEM INTERFACE /usr/include/glm ${JNI_INCLUDE_DIRS})
add_library(slingball::deps ALIAS slingball_deps)
