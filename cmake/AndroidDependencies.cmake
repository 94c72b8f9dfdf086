# The libraries of an Android build, compiled from source trees with the NDK (Debian's packages are for the
# desktop only). The Gradle project passes the folders; the README's Android section lists the releases:
#   RIVERSWEEP_SDL2_SOURCE_DIR     SDL2 2.26.5 (its own CMake build, as a shared libSDL2.so)
#   RIVERSWEEP_ANDROID_DEPS_DIR    holding openal-soft-1.23.1, fmt-9.1.0, glm-0.9.9.8, json-3.11.2,
#                                  CLI11-2.3.2 and stb (the same headers Debian's libstb-dev ships)
# GLES 3.0 and EGL come with the NDK; the engine links them directly instead of epoxy (engine/gl).
set(RIVERSWEEP_SDL2_SOURCE_DIR "" CACHE PATH "SDL2 source tree")
set(RIVERSWEEP_ANDROID_DEPS_DIR "" CACHE PATH "Folder of the other libraries' source trees")
foreach(dir RIVERSWEEP_SDL2_SOURCE_DIR RIVERSWEEP_ANDROID_DEPS_DIR)
  if(NOT IS_DIRECTORY "${${dir}}")
    message(FATAL_ERROR "${dir} must name a folder (got '${${dir}}'); see the README's Android section")
  endif()
endforeach()
set(deps "${RIVERSWEEP_ANDROID_DEPS_DIR}")

set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
add_subdirectory("${RIVERSWEEP_SDL2_SOURCE_DIR}" third_party/SDL2 EXCLUDE_FROM_ALL)

set(ALSOFT_UTILS OFF CACHE BOOL "" FORCE)
set(ALSOFT_EXAMPLES OFF CACHE BOOL "" FORCE)
set(ALSOFT_INSTALL OFF CACHE BOOL "" FORCE)
add_subdirectory("${deps}/openal-soft-1.23.1" third_party/openal EXCLUDE_FROM_ALL)

add_subdirectory("${deps}/fmt-9.1.0" third_party/fmt EXCLUDE_FROM_ALL)
add_subdirectory("${deps}/json-3.11.2" third_party/json EXCLUDE_FROM_ALL)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${deps}/glm-0.9.9.8")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${deps}/CLI11-2.3.2/include")
set(STB_INCLUDE_DIR "${deps}/stb")
