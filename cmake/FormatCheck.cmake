# Fails when a C++ source of the tree differs from what clang-format makes of it with the
# repository's .clang-format. Run by CTest: cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P this.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found: install it (scripts/deps.sh lists it)")
endif()
set(folders app engine game config ball level skills ui meta platform core tests bench tools fuzz)
set(files)
foreach(folder ${folders})
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "some sources are not formatted: run clang-format -i on the files above")
endif()
list(LENGTH files count)
message(STATUS "${count} sources formatted as .clang-format says")
