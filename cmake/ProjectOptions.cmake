# Warnings and the language level come from one target that every target links.
option(RIVERSWEEP_WERROR "Treat warnings as errors (CI)" OFF)
add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_20)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                                   -Wno-missing-field-initializers)
else()
  # Clang (the fuzz and sanitizer build) names the same shadowing check differently.
  target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow-uncaptured-local
                                                   -Wnon-virtual-dtor -Wno-missing-field-initializers)
endif()
# GCC 12's object-size analysis misreads the standard library's own string and vector copies once they are
# inlined at -O2 (its bugs 105329 and 106199) and reports overflows that cannot happen; both warnings say
# nothing true about our code on that compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(project_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
if(RIVERSWEEP_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()
