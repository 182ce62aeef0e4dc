# wk_module(NAME DIR deps...): a static library of every .cpp below DIR.
# A folder with no sources yet becomes an interface library, so that the
# graph stays whole while modules are being written.
# Warnings are errors only where the project asks for it (WK_WERROR: CI and
# ./wildkart test), never in a user's or a packager's build.
option(WK_WERROR "Treat compiler warnings as errors" OFF)
function(wk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter $<$<BOOL:${WK_WERROR}>:-Werror>)
endfunction()

function(wk_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    wk_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# wk_test(NAME DIR libs...): one GoogleTest program of every .cpp below DIR.
function(wk_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE WK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  wk_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "WK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# wk_source_hash(TARGET NAME globs...): adds to TARGET a generated source
# defining `const char* wk::content::NAME()`, the hash of every file the
# globs match, rebuilt whenever one of them changes (or one is added).
function(wk_source_hash target name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  list(SORT files)
  set(list_file ${CMAKE_BINARY_DIR}/generated/${name}.list)
  set(out ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  string(REPLACE ";" "\n" lines "${files}")
  file(WRITE ${list_file}.in "${lines}\n")
  configure_file(${list_file}.in ${list_file} COPYONLY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUT=${out} -DNAME=${name} -P ${CMAKE_SOURCE_DIR}/cmake/SourceHash.cmake
    DEPENDS ${files} ${list_file} ${CMAKE_SOURCE_DIR}/cmake/SourceHash.cmake
    COMMENT "Hashing the sources of ${name}")
  target_sources(${target} PRIVATE ${out})
endfunction()
