# The WebAssembly build (configured with emcmake by ./wildkart web).
# SDL2 and Bullet come from WK_WEB_PREFIX, where web/build.sh installs them
# after building Debian's source packages; OpenAL, WebGL 2 and fetch are
# emscripten's own; nlohmann-json and stb are Debian's headers.
set(WK_WEB_PREFIX "" CACHE PATH "Folder of the web builds of SDL2 and Bullet")
if(NOT WK_WEB_PREFIX)
  message(FATAL_ERROR "WK_WEB_PREFIX is not set: configure the web build through ./wildkart web")
endif()

# Host headers only through folders of their own, never all of /usr/include.
set(WK_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${WK_WEB_HOST_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${WK_WEB_HOST_INCLUDE}/nlohmann SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${WK_WEB_HOST_INCLUDE})
add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(wk::sdl2 INTERFACE IMPORTED)
target_include_directories(wk::sdl2 SYSTEM INTERFACE ${WK_WEB_PREFIX}/include/SDL2)
target_link_libraries(wk::sdl2 INTERFACE ${WK_WEB_PREFIX}/lib/libSDL2.a)
add_library(wk::gl INTERFACE IMPORTED)
target_link_options(wk::gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(wk::openal INTERFACE IMPORTED)
target_link_libraries(wk::openal INTERFACE -lopenal)
add_library(wk::bullet INTERFACE IMPORTED)
target_include_directories(wk::bullet SYSTEM INTERFACE ${WK_WEB_PREFIX}/include/bullet)
target_link_libraries(wk::bullet INTERFACE ${WK_WEB_PREFIX}/lib/libBulletDynamics.a
                      ${WK_WEB_PREFIX}/lib/libBulletCollision.a ${WK_WEB_PREFIX}/lib/libLinearMath.a)
add_library(wk::stb INTERFACE IMPORTED)
target_include_directories(wk::stb SYSTEM INTERFACE /usr/include/stb)

# Emscripten 3.1.6's C++ library has only <experimental/coroutine>: a
# <coroutine> of web/compat names it in std, and clang 14 accepts it.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Nor floating-point to_chars and from_chars: web/compat adds them.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/float_charconv.h")

# Coroutines hand over to each other by tail calls (browsers have them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# Data texts throw when they are wrong: catching needs exceptions on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# wk_web_page(target): the game as build-web/wildkart.js and .wasm; the page,
# its scripts and the data package are written beside them by web/package.sh.
function(wk_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_wk_page_message,_wk_page_object_pose
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS,addRunDependency,removeRunDependency
    --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
endfunction()
