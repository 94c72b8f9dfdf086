# `tidy`: the checks of .clang-tidy over every project source in this build's compile database, as many at once
# as the machine has cores; any finding fails it. Compiler warnings are the compiler's business, so clang's own
# are switched off (they differ from GCC's and would fail on -Werror builds). The probes that must not compile
# and the fixture trees are left out. Findings and compile errors go to standard output; standard error holds
# only clang-tidy's counts of the warnings it hid in system headers, so it is dropped.
find_program(CLANG_TIDY_PROGRAM NAMES clang-tidy clang-tidy-14)
if(CLANG_TIDY_PROGRAM)
  cmake_host_system_information(RESULT tidy_jobs QUERY NUMBER_OF_LOGICAL_CORES)
  add_custom_target(tidy
    COMMAND git ls-files -- 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp'
            ':!tests/fixtures' ':!tests/cmake/probes'
            | xargs -P ${tidy_jobs} -n 1 ${CLANG_TIDY_PROGRAM} -p ${PROJECT_BINARY_DIR} --quiet
              --extra-arg=-Wno-everything 2>/dev/null
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Running clang-tidy"
    USES_TERMINAL)
endif()
