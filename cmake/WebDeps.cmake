# The third-party libraries of the WebAssembly build, as the same target
# names the desktop's find_package gives: Bullet and libcrypto built for
# wasm by scripts/build-web-deps (run here; it does nothing once they are
# built), the header-only Debian libraries through a folder of links (adding
# /usr/include itself would let the host's system headers in), and
# GoogleTest built from Debian's sources for the wasm tests.
# Emscripten's JavaScript optimiser, run at link, finds Debian's node
# modules (acorn) only through NODE_PATH: set it for every link, so a build
# started without the preset's environment links too.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

set(VELMORA_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "Bullet and libcrypto built for wasm")

if(NOT EXISTS ${VELMORA_WEB_DEPS}/lib/libcrypto.a OR NOT EXISTS ${VELMORA_WEB_DEPS}/lib/libBulletDynamics.a)
  message(STATUS "Building Bullet and libcrypto for wasm (scripts/build-web-deps)")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VELMORA_WEB_DEPS=${VELMORA_WEB_DEPS}
                          ${CMAKE_SOURCE_DIR}/scripts/build-web-deps
                  RESULT_VARIABLE web_deps_result)
  if(NOT web_deps_result EQUAL 0)
    message(FATAL_ERROR "scripts/build-web-deps failed")
  endif()
endif()

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann glm fmt fast_float stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})
add_library(fmt::fmt-header-only INTERFACE IMPORTED)
target_include_directories(fmt::fmt-header-only SYSTEM INTERFACE ${web_headers})
target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)
add_library(FastFloat::fast_float INTERFACE IMPORTED)
target_include_directories(FastFloat::fast_float SYSTEM INTERFACE ${web_headers})

add_library(OpenSSL::Crypto STATIC IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES IMPORTED_LOCATION ${VELMORA_WEB_DEPS}/lib/libcrypto.a)
target_include_directories(OpenSSL::Crypto SYSTEM INTERFACE ${VELMORA_WEB_DEPS}/include)

set(BULLET_INCLUDE_DIRS ${VELMORA_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES ${VELMORA_WEB_DEPS}/lib/libBulletDynamics.a ${VELMORA_WEB_DEPS}/lib/libBulletCollision.a
                     ${VELMORA_WEB_DEPS}/lib/libLinearMath.a)

# Threads are on everywhere: every object of a -pthread link is built with it.
add_library(Threads::Threads INTERFACE IMPORTED)

# GoogleTest from Debian's sources (libgtest-dev ships them), for the wasm
# tests that run under node.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
# SYSTEM: its headers are not ours to warn of.
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
