find_program(CLANG_FORMAT_PROGRAM clang-format)
if(CLANG_FORMAT_PROGRAM)
  add_custom_target(format-check
    COMMAND git ls-files '*.h' '*.cpp' | xargs ${CLANG_FORMAT_PROGRAM} --dry-run --Werror
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking formatting")
  add_custom_target(format
    COMMAND git ls-files '*.h' '*.cpp' | xargs ${CLANG_FORMAT_PROGRAM} -i
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting sources")
endif()
