# What `cmake --install` puts where, besides the programs: the man page, the desktop entry
# and its icon, the spooler's user service with its sample settings. Paths are relative to the
# prefix, so that the same rules serve /usr/local, a staged DESTDIR and the Debian package.

set(FOLIOPRN_SYSTEMD_USER_DIR "lib/systemd/user" CACHE STRING
    "Where the spooler's systemd user unit goes, relative to the prefix")
set(FOLIOPRN_DATA_DIR "${CMAKE_INSTALL_DATADIR}/folioprn")

find_program(GZIP_PROGRAM gzip REQUIRED)
# The man pages carry the project's version: the Spanish one is folioprn(1), as every other text
# of the program is Spanish; the English one is found with LANG=en or `man -L en folioprn`.
set(man_pages)
foreach(language es en)
  if(language STREQUAL "es")
    set(source ${PROJECT_SOURCE_DIR}/doc/folioprn.1.in)
    set(folder ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    set(source ${PROJECT_SOURCE_DIR}/doc/${language}/folioprn.1.in)
    set(folder ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endif()
  set(page ${PROJECT_BINARY_DIR}/doc/${language}/folioprn.1)
  configure_file(${source} ${page} @ONLY)
  # -n: no name or time stamp inside, so the package is the same from one build to the next.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND sh -c "'${GZIP_PROGRAM}' -9nc '${page}' > '${page}.gz'"
    DEPENDS ${page} VERBATIM)
  list(APPEND man_pages ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${folder})
endforeach()
add_custom_target(folioprn_man_page ALL DEPENDS ${man_pages})

# The menu entry, its icon and the spooler's unit belong to the desktop program: the spooler
# may meet any output, the desktop printers included.
install(FILES ${PROJECT_SOURCE_DIR}/dist/folioprn.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/src/gui/resources/print_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME folioprn.svg
        COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/dist/spool.env DESTINATION ${FOLIOPRN_DATA_DIR}
        COMPONENT desktop)

# The unit names the program by its full path, which is known only when installing (a package
# installs under another prefix than the build was configured with). Each prefix gets its own
# copy, so that two installs from one build at once (a package and a test) do not mix them.
install(CODE "
  set(FOLIOPRN_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(FOLIOPRN_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${FOLIOPRN_DATA_DIR}\")
  string(MD5 staging \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(unit \"${PROJECT_BINARY_DIR}/dist/\${staging}/folioprn-spool.service\")
  configure_file(\"${PROJECT_SOURCE_DIR}/dist/folioprn-spool.service.in\" \"\${unit}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${FOLIOPRN_SYSTEMD_USER_DIR}\"
       TYPE FILE FILES \"\${unit}\")" COMPONENT desktop)
