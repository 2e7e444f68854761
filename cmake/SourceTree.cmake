# Every .cpp below the given folders belongs to the target; new files are picked up on the next
# build without editing a list.
function(slingball_collect_sources out)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Links an executable with the shared library that holds the engine and the game.
function(slingball_link_game target)
  target_link_libraries(${target} PRIVATE game)
endfunction()
