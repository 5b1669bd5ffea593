# The warnings of our own code, set per target: third-party code (the
# GoogleTest sources of the browser build, the system's headers) keeps its
# own. Every target made of the tree's sources calls velmora_warnings.
#
# -Wshadow: a name that hides a member or an outer name (a constructor
# parameter named like the member it fills, a lambda's local named like the
# enclosing one) is renamed, never left to mean two things.
# -Woverloaded-virtual: an overload that hides a base's virtual.
# -Wno-unused-parameter: an override or a callback often needs no argument.
#
# VELMORA_WERROR turns every warning into an error (scripts/test builds with
# it on).
option(VELMORA_WERROR "Treat warnings of our own targets as errors" OFF)

set(VELMORA_WARNING_FLAGS -Wall -Wextra -Wshadow -Woverloaded-virtual -Wno-unused-parameter)
if(EMSCRIPTEN)
  # The libc++ of Emscripten's clang 14 has only <experimental/coroutine>,
  # which it marks deprecated (engine/routine/CoroutineCompat.h uses it).
  list(APPEND VELMORA_WARNING_FLAGS -Wno-deprecated-experimental-coroutine)
endif()

if(VELMORA_TSAN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 with ThreadSanitizer's instrumentation at -O2 reports
  # std::string's own small-buffer copies inside operator+ as out of bounds,
  # a known false report of that compiler; the other presets keep the
  # warning.
  list(APPEND VELMORA_WARNING_FLAGS -Wno-array-bounds -Wno-stringop-overflow)
endif()

function(velmora_warnings)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE ${VELMORA_WARNING_FLAGS})
    if(VELMORA_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endforeach()
endfunction()
