# The folders below the windows stay plain C++: no Qt include may appear in
# them. Included by the top-level list it checks at configure time; run as
# a script (cmake -DWRENLET_ROOT=... -P QtFreeWalls.cmake) it is the test
# that catches an include added since.
# Of the tools, the spelling programs are plain; render-icon is a build step
# that draws the SVG icon with Qt.
set(WRENLET_QT_FREE_WALLS core spell/engine spell/scanner document/core settings tools/mkdct
  tools/wrenlet-spell)

function(wrenlet_check_qt_free_walls root)
  set(offenders)
  foreach(wall ${WRENLET_QT_FREE_WALLS})
    file(GLOB_RECURSE files ${root}/${wall}/*.h ${root}/${wall}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
      if(lines)
        file(RELATIVE_PATH name ${root} ${file})
        list(APPEND offenders "${name}: ${lines}")
      endif()
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "Qt included below the windows:\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND WRENLET_ROOT)
  wrenlet_check_qt_free_walls(${WRENLET_ROOT})
endif()
