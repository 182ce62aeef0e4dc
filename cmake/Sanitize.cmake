# WK_SANITIZE: every target built with AddressSanitizer and
# UndefinedBehaviorSanitizer (./wildkart test --sanitize, in its own build
# folder). WK_FUZZ: the fuzz targets of fuzz/, built with clang's libFuzzer
# and the sanitizers (./wildkart fuzz).
option(WK_SANITIZE "Build with ASan and UBSan" OFF)
option(WK_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(WK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(WK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "WK_FUZZ needs clang (libFuzzer): configure with CXX=clang++-14 CC=clang-14")
  endif()
  # clang 14 cannot compile our coroutines with the whole of UBSan and the
  # fuzzer's coverage together; these checks of it it can.
  set(checks address,signed-integer-overflow,shift,bounds,float-cast-overflow,null,return,unreachable,integer-divide-by-zero)
  add_compile_options(-fsanitize=${checks} -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=${checks})
endif()
