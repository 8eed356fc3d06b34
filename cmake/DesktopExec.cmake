# The program argument of a desktop entry's Exec for a program path, as the
# editor writes it for its own entry: "%" doubled, the argument quoted when it
# holds a reserved character, then the escapes of every string value.
function(wrenlet_desktop_exec out program)
  string(REPLACE "%" "%%" argument "${program}")
  if(argument MATCHES "[^-A-Za-z0-9/._+,=:@%]")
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
