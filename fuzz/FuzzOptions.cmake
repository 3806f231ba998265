# Compiler options for a fuzzing build: libFuzzer's coverage instrumentation on every library, so
# the fuzzer sees into the code under test, and the sanitizers that turn a bad access or undefined
# behaviour into a finding. Only clang has libFuzzer.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUILLO_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
