# Included before the sources when QUILLMERE_FUZZ is on: everything the fuzz
# targets link is built with coverage feedback and the address and
# undefined-behaviour sanitizers.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUILLMERE_FUZZ needs clang with libFuzzer: "
    "configure with -DCMAKE_CXX_COMPILER=clang++ (fuzz/run.sh does)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
  -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
