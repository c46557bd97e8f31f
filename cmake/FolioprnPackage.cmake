# `cpack` in the build folder makes three packages, so that a server can have the program
# without Qt and without LibreOffice: folioprn-core_<version>_<arch>.deb (the core program, the
# CUPS backend, the man pages), folioprn_<version>_<arch>.deb (the desktop program, its menu
# entry and the spooler's unit) and folioprn-office_<version>_<arch>.deb (the LibreOffice
# client of /LOOK9 and the UNO runtime it links), each of the last two over the core.
# Their dependencies are the Debian packages of the libraries each links (found by
# dpkg-shlibdeps) and the ones it needs without linking them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME folioprn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian revision: the packages carry a Debian changelog of their own.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(FOLIOPRN_PACKAGE_MAINTAINER "Folioprn <folioprn@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${FOLIOPRN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "print the text reports of DOS programs, or turn them into documents")
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Folioprn reads the reports that DOS business programs write for a
dot-matrix printer and prints them on today's printers, or turns them into PDF,
RTF, CSV and spreadsheet documents, unchanged. It also runs as the spooler of a
folder and as a CUPS backend, so that what a DOS emulator prints becomes a PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Only the program's own files, never a test library's install rules.
set(CPACK_COMPONENTS_ALL core desktop office)

set(CPACK_DEBIAN_CORE_PACKAGE_NAME folioprn-core)
# CPack puts the summary above each description.
set(CPACK_DEBIAN_CORE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}
.
This package has the program without Qt: every file output, DOS ports, raw
printing and mail, headless. The desktop printers, the windows and the spooler
are in the package folioprn, the office spreadsheet output in folioprn-office.")
# The libraries the programs open by their sonames when a job needs them (src/*/*_library.cpp)
# are not among those they link, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_CORE_PACKAGE_DEPENDS
    "libcups2, libcurl4, libfontconfig1, libpng16-16, libtiff6, libxlsxwriter4")
# Opening a finished document, the CA store of mail over TLS, the CUPS tools; the scheduler
# only for the backend and the office package only for /LOOK9.
set(CPACK_DEBIAN_CORE_PACKAGE_RECOMMENDS "xdg-utils, ca-certificates, cups-client")
set(CPACK_DEBIAN_CORE_PACKAGE_SUGGESTS "folioprn, folioprn-office, cups-daemon")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME folioprn)
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}
.
This package has the desktop program: the desktop printers with their dialogs
and preview, the job windows, and the spooler in the notification area.")
# The core at the same version, found by CPack from the component's dependency; Qt's Spanish
# buttons, its TIFF reader for the printers' logos and the metric-compatible fonts of the
# report faces.
set(CPACK_COMPONENT_DESKTOP_DEPENDS core)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS
    "qt6-translations-l10n, qt6-image-formats-plugins, fonts-liberation, fonts-liberation2")
set(CPACK_DEBIAN_OFFICE_PACKAGE_NAME folioprn-office)
set(CPACK_DEBIAN_OFFICE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}
.
This package has the LibreOffice client of the office spreadsheet output
(/LOOK9), which runs a headless LibreOffice Calc of its own.")
# The UNO libraries it links come from dpkg-shlibdeps; the office it starts is not linked.
set(CPACK_COMPONENT_OFFICE_DEPENDS core)
set(CPACK_DEBIAN_OFFICE_PACKAGE_DEPENDS "libreoffice-calc-nogui | libreoffice-calc")

# Every package carries its copyright (the project's Apache-2.0 licence, LICENSE) and its
# Debian changelog, compressed without a time stamp so that a build is the same as the last,
# and the lintian overrides it needs, each with its reason (dist/debian/<package>.lintian).
foreach(component core desktop office)
  string(TOUPPER ${component} upper)
  set(PACKAGE ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(docs ${PROJECT_BINARY_DIR}/dist/debian/${PACKAGE})
  configure_file(${PROJECT_SOURCE_DIR}/dist/debian/copyright.in ${docs}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/dist/debian/changelog.in ${docs}/changelog.Debian @ONLY)
  add_custom_command(OUTPUT ${docs}/changelog.Debian.gz
    COMMAND sh -c "'${GZIP_PROGRAM}' -9nc '${docs}/changelog.Debian' > '${docs}/changelog.Debian.gz'"
    DEPENDS ${docs}/changelog.Debian VERBATIM)
  add_custom_target(folioprn_${component}_changelog ALL DEPENDS ${docs}/changelog.Debian.gz)
  install(FILES ${docs}/copyright ${docs}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PACKAGE} COMPONENT ${component})
  set(overrides ${PROJECT_SOURCE_DIR}/dist/debian/${PACKAGE}.lintian)
  if(EXISTS ${overrides})
    install(FILES ${overrides} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME ${PACKAGE} COMPONENT ${component})
  endif()
endforeach()
include(CPack)
