# riversweep_include_root(<target> <folder or header>...)
#
# Gives <target> an include root of its own in the build tree holding only links to the given folders (or single
# headers; paths from the repository root), and makes it the target's public include directory. A target then sees its own folders and
# those of the targets it links, and nothing else: includes stay written from the repository root
# ("engine/core/Scene.h"), and an include of a folder the target does not link fails to compile.
function(riversweep_include_root target)
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${folder}")
      message(FATAL_ERROR "riversweep_include_root(${target}): no ${folder} in the source tree")
    endif()
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
