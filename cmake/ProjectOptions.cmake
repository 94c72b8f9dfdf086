# Warnings and the language level come from one target that every target links.
option(RIVERSWEEP_WERROR "Treat warnings as errors (CI)" OFF)
add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_20)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                                 -Wno-missing-field-initializers)
if(RIVERSWEEP_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()
