# The index of the data folder (data/index.json): every file under it, as a sorted path from the folder. An
# Android package's assets cannot be listed, so the game lists its data folders from this index there.
#
#     cmake -DDATA=<data folder> -P cmake/DataIndex.cmake             # writes the index
#     cmake -DDATA=<data folder> -DCHECK=ON -P cmake/DataIndex.cmake  # fails when it is stale
#
# The build's target `data-index` writes it; the ctest `data_index` checks it.

if(NOT DEFINED DATA)
  message(FATAL_ERROR "DataIndex.cmake: DATA must name the data folder")
endif()
get_filename_component(DATA "${DATA}" ABSOLUTE)
if(NOT IS_DIRECTORY "${DATA}")
  message(FATAL_ERROR "DataIndex.cmake: ${DATA} is not a folder")
endif()

file(GLOB_RECURSE paths LIST_DIRECTORIES false RELATIVE "${DATA}" "${DATA}/*")
list(REMOVE_ITEM paths index.json)
list(FILTER paths EXCLUDE REGEX "(^|/)\\.")
list(SORT paths)
list(LENGTH paths count)

set(text "{\n  \"version\": 1,\n  \"files\": [")
set(separator "\n")
foreach(path IN LISTS paths)
  string(APPEND text "${separator}    \"${path}\"")
  set(separator ",\n")
endforeach()
string(APPEND text "\n  ]\n}\n")

set(index "${DATA}/index.json")
if(CHECK)
  set(committed "")
  if(EXISTS "${index}")
    file(READ "${index}" committed)
  endif()
  if(NOT committed STREQUAL text)
    message(FATAL_ERROR "${index} does not list the ${count} files of the data folder; write it again with "
                        "cmake --build --preset debug --target data-index (or cmake -DDATA=${DATA} -P "
                        "cmake/DataIndex.cmake) and commit it")
  endif()
  message(STATUS "${index} lists the ${count} files of the data folder")
else()
  file(WRITE "${index}" "${text}")
  message(STATUS "${index}: ${count} files")
endif()
