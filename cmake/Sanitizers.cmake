option(RIVERSWEEP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(RIVERSWEEP_SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
# libFuzzer's coverage hooks in every library, so that the fuzz program (tests/fuzz) is steered by the
# game's own code; needs clang. The fuzz preset turns it on together with the sanitizers.
option(RIVERSWEEP_FUZZ "Build the libFuzzer program of tests/fuzz (clang only)" OFF)
if(RIVERSWEEP_FUZZ)
  target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
