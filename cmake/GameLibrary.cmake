# pickleball_library(NAME DEPS...): one static library from every .cpp below the calling folder.
function(pickleball_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A folder that has no code yet still names its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# pickleball_test(NAME [SUPPORT LIB] DEPS...): one GoogleTest executable from every .cpp below the
# calling folder, on the game's test support unless another is named.
function(pickleball_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUPPORT" "")
  if(NOT arg_SUPPORT)
    set(arg_SUPPORT test_support)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_SUPPORT} ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=1")
endfunction()
