# The program argument of a desktop entry's Exec for a program path, as the
# editor writes it for its own entry: "%" doubled, the argument quoted when it
# holds a reserved character, then the escapes of every string value.
function(wrenlet_desktop_exec out program)
  string(REPLACE "%" "%%" argument "${program}")
  if(argument MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
    foreach(c "\\" "\"" "`" "$")
      string(REPLACE "${c}" "\\${c}" argument "${argument}")
    endforeach()
    set(argument "\"${argument}\"")
  endif()
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\n" "\\n" argument "${argument}")
  string(REPLACE "\t" "\\t" argument "${argument}")
  string(REPLACE "\r" "\\r" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

# cmake -DPROGRAM=PATH -P DesktopExec.cmake prints the argument for PATH.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED PROGRAM)
  wrenlet_desktop_exec(argument "${PROGRAM}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${argument}")
endif()
