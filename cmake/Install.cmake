# The installed program: its folder under lib/wrenlet with everything it
# expects beside it, links in bin, and what the desktop needs to list it
# (desktop entry, icons, AppStream data, manual pages, documentation).
#   cmake --install BUILD [--prefix PREFIX]     (DESTDIR is honoured)
set(WRENLET_INSTALL_PROGRAM_DIR lib/wrenlet)
set(WRENLET_DATA_DIR share)
set(WRENLET_DOC_DIR share/doc/wrenlet)
set(WRENLET_GENERATED_DIR ${CMAKE_BINARY_DIR}/install-files)

install(TARGETS wrenlet wrenlet-spell RUNTIME DESTINATION ${WRENLET_INSTALL_PROGRAM_DIR})
# The print system, which the program loads from its own folder when it first prints.
install(TARGETS wrenlet_print LIBRARY DESTINATION ${WRENLET_INSTALL_PROGRAM_DIR})
foreach(file ENGLISH.DCT ENGLISH.CAP ENGLISH.TIR Wren3x.hlp readme.txt)
  install(FILES ${WRENLET_PROGRAM_DIR}/${file} DESTINATION ${WRENLET_INSTALL_PROGRAM_DIR})
endforeach()

# The links are relative, so the tree works wherever DESTDIR puts it.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  foreach(program wrenlet wrenlet-spell)
    message(STATUS \"Installing: \${bin}/\${program} -> ../${WRENLET_INSTALL_PROGRAM_DIR}/\${program}\")
    file(CREATE_LINK \"../${WRENLET_INSTALL_PROGRAM_DIR}/\${program}\" \"\${bin}/\${program}\" SYMBOLIC)
  endforeach()
")

# The desktop entry names the installed link, which may only be known at
# install time (cmake --install --prefix).
install(CODE "
  include(\"${CMAKE_SOURCE_DIR}/cmake/DesktopExec.cmake\")
  file(READ \"${CMAKE_SOURCE_DIR}/resources/wrenlet.desktop.in\" entry)
  wrenlet_desktop_exec(exec \"\${CMAKE_INSTALL_PREFIX}/bin/wrenlet\")
  string(REPLACE \"@WRENLET_EXEC@\" \"\${exec}\" entry \"\${entry}\")
  set(applications \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${WRENLET_DATA_DIR}/applications\")
  message(STATUS \"Installing: \${applications}/wrenlet.desktop\")
  file(MAKE_DIRECTORY \"\${applications}\")
  file(WRITE \"\${applications}/wrenlet.desktop\" \"\${entry}\")
")

# Icons: the SVG for the scalable folder and PNGs of the usual sizes.
set(WRENLET_ICON_SIZES 16 22 24 32 48 64 128 256)
set(WRENLET_ICON_PNGS)
foreach(size ${WRENLET_ICON_SIZES})
  set(png ${WRENLET_GENERATED_DIR}/icons/${size}/wrenlet.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WRENLET_GENERATED_DIR}/icons/${size}
    COMMAND render-icon ${CMAKE_SOURCE_DIR}/resources/wrenlet.svg ${size} ${png}
    DEPENDS render-icon ${CMAKE_SOURCE_DIR}/resources/wrenlet.svg
    VERBATIM)
  list(APPEND WRENLET_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${WRENLET_DATA_DIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/wrenlet.svg DESTINATION ${WRENLET_DATA_DIR}/icons/hicolor/scalable/apps)

# Release notes and the version come from this project's version.
# AppStream wants the file named after the component's id.
set(WRENLET_APPSTREAM_ID org.example.wrenlet)
configure_file(${CMAKE_SOURCE_DIR}/resources/wrenlet.metainfo.xml.in
  ${WRENLET_GENERATED_DIR}/${WRENLET_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${WRENLET_GENERATED_DIR}/${WRENLET_APPSTREAM_ID}.metainfo.xml DESTINATION ${WRENLET_DATA_DIR}/metainfo)

# Manual pages and the change log go compressed, as Debian wants them;
# gzip -n keeps the archives free of names and times.
set(WRENLET_COMPRESSED)
configure_file(${CMAKE_SOURCE_DIR}/resources/changelog.in ${WRENLET_GENERATED_DIR}/changelog @ONLY)
foreach(page wrenlet.1 wrenlet-spell.1)
  set(source ${CMAKE_SOURCE_DIR}/resources/man/${page})
  set(gz ${WRENLET_GENERATED_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WRENLET_GENERATED_DIR}/man
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${gz}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND WRENLET_COMPRESSED ${gz})
  install(FILES ${gz} DESTINATION ${WRENLET_DATA_DIR}/man/man1)
endforeach()
set(changelog_gz ${WRENLET_GENERATED_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${WRENLET_GENERATED_DIR}/changelog ${changelog_gz}
  DEPENDS ${WRENLET_GENERATED_DIR}/changelog
  VERBATIM)
list(APPEND WRENLET_COMPRESSED ${changelog_gz})
add_custom_target(wrenlet_install_files ALL DEPENDS ${WRENLET_ICON_PNGS} ${WRENLET_COMPRESSED})

install(FILES ${changelog_gz} DESTINATION ${WRENLET_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/copyright ${CMAKE_SOURCE_DIR}/resources/readme.txt
  DESTINATION ${WRENLET_DOC_DIR})
