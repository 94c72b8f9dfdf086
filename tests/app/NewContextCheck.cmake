# The real game, mid-level in an offscreen window, drops its GL context and carries on in a new one, as a phone
# may hand back on return: the frame it then draws is byte for byte the one a run that kept its context draws.
# Both runs step the virtual clock with one seed, so they are the same frames.
#
#     cmake -DGAME=<riversweep> -DOUT=<folder> -P tests/app/NewContextCheck.cmake

set(frames 400)
set(replaced_at 300) # the first level is loaded and on screen well before this frame
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
foreach(run kept replaced)
  set(extra "")
  if(run STREQUAL "replaced")
    set(extra --new-context-at ${replaced_at})
  endif()
  execute_process(
    COMMAND "${GAME}" --seed 1 --window 360x640 --frames ${frames} ${extra} --save-dir "${OUT}/${run}"
            --screenshot "${OUT}/${run}.png"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(WRITE "${OUT}/${run}.log" "${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${result}); see ${OUT}/${run}.log")
  endif()
  if(NOT output MATCHES "boat spawned" OR NOT EXISTS "${OUT}/${run}.png")
    message(FATAL_ERROR "the ${run} run did not reach a level or wrote no screenshot; see ${OUT}/${run}.log")
  endif()
  if(output MATCHES "error:")
    message(FATAL_ERROR "the ${run} run logged an error; see ${OUT}/${run}.log")
  endif()
endforeach()
file(READ "${OUT}/replaced.log" replaced_log)
if(NOT replaced_log MATCHES "The GL context is replaced.*Window: a new")
  message(FATAL_ERROR "the context was not replaced; see ${OUT}/replaced.log")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/kept.png" "${OUT}/replaced.png"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the frame drawn in the new context differs from the one drawn in the kept context: "
                      "${OUT}/kept.png, ${OUT}/replaced.png")
endif()
message(STATUS "frame ${frames} is the same after the context was replaced before frame ${replaced_at}")
