# Every header of ours compiles on its own: the target header_check builds,
# for each header, a source that includes only that header (twice, so a
# missing #pragma once shows too), without the precompiled header and
# outside the unity batches, where a header that forgets an include of its
# own still compiles through what came before it. Each header sees exactly
# the include roots and definitions its own library gives its users, so an
# include that goes up a layer fails here as well.
#
# The sources are compiled at -O0 without debug information or sanitizers:
# only the compiler's front end matters. Ninja rebuilds a header's source
# when the header or anything it includes changes, so after the first build
# the check costs a few seconds.
option(VELMORA_HEADER_CHECK "Compile every header of ours on its own (target header_check)" OFF)

set(VELMORA_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/header_check)

# velmora_check_headers(<group> <folder> <include root> LINK <targets...>
#                       [INCLUDES <folders...>] [DEFINES <definitions...>]
#                       [EXCLUDE <regex>])
# The headers under <folder> (relative to the source root), each included
# by its path relative to <include root>, compiled with the usage
# requirements of the LINK targets and the extra INCLUDES and DEFINES.
function(velmora_check_headers group dir include_root)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "EXCLUDE" "LINK;INCLUDES;DEFINES")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(arg_EXCLUDE)
    list(FILTER headers EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(NOT headers)
    return()
  endif()
  set(srcs)
  foreach(header ${headers})
    file(RELATIVE_PATH included ${include_root} ${header})
    file(RELATIVE_PATH from_root ${CMAKE_SOURCE_DIR} ${header})
    string(REGEX REPLACE "\\.h$" ".cpp" src ${VELMORA_HEADER_CHECK_DIR}/${from_root})
    file(CONFIGURE OUTPUT ${src} CONTENT "// Made by cmake/HeaderCheck.cmake: ${from_root} on its own.
#include \"${included}\"
#include \"${included}\"
")
    list(APPEND srcs ${src})
  endforeach()
  set(name header_check_${group})
  add_library(${name} OBJECT ${srcs})
  # Nothing inherited from the build's global options (sanitizers,
  # instrumentation): the front end's verdict is the same without them.
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS "")
  target_compile_options(${name} PRIVATE -O0 -g0)
  velmora_warnings(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON)
  target_link_libraries(${name} PRIVATE ${arg_LINK})
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  add_dependencies(header_check ${name})
endfunction()

function(velmora_header_checks)
  add_custom_target(header_check ALL)
  set(src ${CMAKE_SOURCE_DIR})
  velmora_check_headers(engine engine ${src} LINK engine)
  velmora_check_headers(util util ${src} LINK util)
  velmora_check_headers(sdk sdk ${src} LINK sdk)
  velmora_check_headers(game game ${src} LINK game)
  velmora_check_headers(platform_headless platform/headless ${src} LINK platform_headless)
  # The browser's headers need Emscripten's: the web preset builds them.
  if(TARGET platform_desktop)
    velmora_check_headers(platform_desktop platform/desktop ${src} LINK platform_desktop)
  endif()
  velmora_check_headers(app app/velmora ${src}/app LINK velmora_app)
  # Tests and tools may include any layer's headers and their own.
  set(everything velmora_app GTest::gtest GTest::gmock)
  if(TARGET platform_desktop)
    list(APPEND everything platform_desktop)
  endif()
  velmora_check_headers(tests tests ${src}/tests LINK ${everything} INCLUDES ${src}/tests ${src}
                        DEFINES VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}" VELMORA_SOURCE_DIR="${src}")
  velmora_check_headers(bench bench ${src}/bench LINK engine INCLUDES ${src}/bench ${src})
  velmora_check_headers(fuzz fuzz ${src} LINK velmora_app INCLUDES ${src})
endfunction()
