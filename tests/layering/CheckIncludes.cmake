# Fails when a layer reaches a layer above it: a source file that includes such a header (or
# escapes its folder with "..", which no include root can stop), or a library whose include
# folders would let it.
#
#   cmake -DSOURCE_DIR=<src> -DINCLUDE_DIRS_<layer>=<dir>|<dir>... -P CheckIncludes.cmake
#
# <layer> is the layer's folder under src with "/" written "_" (stage, app, shell_headless,
# shell_qt); src/shell itself is the program, which may include every layer.

cmake_minimum_required(VERSION 3.25)

set(layers stage app shell/headless shell/qt)
set(visible_stage stage)
set(visible_app stage app)
set(visible_shell_headless stage shell/headless)
set(visible_shell_qt stage shell/qt)

set(problems "")

# The layer root an include names ("stage", "app", "shell/qt", ...), or nothing for other headers.
function(layer_of_include path out)
  set(root "")
  if(path MATCHES "^(stage|app)/")
    set(root ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(shell/[^/]+)/")
    set(root ${CMAKE_MATCH_1})
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

foreach(layer ${layers})
  string(REPLACE "/" "_" key ${layer})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(source ${sources})
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(path ${CMAKE_MATCH_1})
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND problems "src/${shown} includes \"${path}\", outside its folder")
        continue()
      endif()
      layer_of_include(${path} root)
      if(root AND NOT root IN_LIST visible_${key})
        list(APPEND problems "src/${shown} (${layer}) includes \"${path}\" of ${root}")
      endif()
    endforeach()
  endforeach()

  # No include folder of the library may reach a layer above it, whatever the sources say.
  file(REAL_PATH ${SOURCE_DIR} source_root)
  string(REPLACE "|" ";" include_dirs "${INCLUDE_DIRS_${key}}")
  foreach(dir ${include_dirs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    file(REAL_PATH ${dir} real)
    if(real STREQUAL source_root)
      list(APPEND problems "${layer} has all of src as an include folder (${dir})")
      continue()
    endif()
    foreach(other ${layers})
      if(other IN_LIST visible_${key})
        continue()
      endif()
      file(REAL_PATH ${SOURCE_DIR}/${other} other_real)
      set(reached "")
      if(EXISTS ${dir}/${other})
        file(REAL_PATH ${dir}/${other} reached)
      endif()
      string(FIND "${real}/" "${other_real}/" inside)
      if(reached STREQUAL other_real OR inside EQUAL 0)
        list(APPEND problems "${layer} can include ${other} through ${dir}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " shown)
  message(FATAL_ERROR "upward includes:\n  ${shown}")
endif()
