# The folders of game/ form a stack: a file includes only game/ folders at or below its own. Run as a script
# on a tree that holds game/ (the repository, or a test fixture):
#
#     cmake -DROOT=<tree> -P cmake/GameLayers.cmake
#
# It names every include of a folder above the includer's, and of a folder missing from the stack, and fails
# when there is one.

# Lowest first. ui/screens is a folder of its own, above ui.
set(layers util path core services ui level boat customize campaign view ui/screens control scenes devtools startup)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "GameLayers.cmake: ROOT must name a tree holding game/")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ROOT}/game")
  message(FATAL_ERROR "GameLayers.cmake: ${ROOT} holds no game/")
endif()

# The layer of a path under game/: the longest layer it lies in ("ui/screens/GameWin.h" is in ui/screens), or
# empty when it lies in none.
function(layer_of path out)
  set(found "")
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    string(LENGTH "${found}" foundLength)
    if(head STREQUAL "${layer}/" AND length GREATER foundLength)
      set(found "${layer}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}/game" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp" "${ROOT}/game/*.h.in")
list(SORT files)
set(problems 0)
foreach(file IN LISTS files)
  layer_of("${file}" own)
  if(own STREQUAL "")
    message("game/${file}: its folder is not in the stack of game/ folders")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  list(FIND layers "${own}" ownIndex)
  file(STRINGS "${ROOT}/game/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]game/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]game/([^\">]*)[\">].*$" "\\1" included "${line}")
    layer_of("${included}" other)
    if(other STREQUAL "")
      message("game/${file} includes \"game/${included}\": that folder is not in the stack of game/ folders")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    list(FIND layers "${other}" otherIndex)
    if(otherIndex GREATER ownIndex)
      message("game/${file} includes \"game/${included}\": ${own} is below ${other}")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(problems GREATER 0)
  message(FATAL_ERROR "${problems} breaks of the stack of game/ folders in ${count} files")
endif()
message("game/ folders: ${count} files, no upward include")
