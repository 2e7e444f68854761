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

add_library(slingball_deps INTERFACE)
target_link_libraries(slingball_deps INTERFACE
  box2d::box2d PkgConfig::SDL2 nlohmann_json::nlohmann_json pugixml::pugixml ZLIB::ZLIB
  SQLite::SQLite3 CURL::libcurl GIF::GIF OpenSSL::Crypto Threads::Threads)
target_include_directories(slingball_deps SYSTEM INTERFACE /usr/include/glm)
add_library(slingball::deps ALIAS slingball_deps)
