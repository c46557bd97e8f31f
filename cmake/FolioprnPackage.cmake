# `cpack` in the build folder makes three packages, so that a server can have the program without
# Qt: folioprn-core_<version>_<arch>.deb (the core program, the CUPS backend, the man page),
# folioprn_<version>_<arch>.deb (the desktop program, its menu entry and the spooler's unit),
# which depends on the core, so that installing "folioprn" gives the whole program as before,
# and folioprn-printer-app_<version>_<arch>.deb (the network printer and its system service),
# over the core too.
# Their dependencies are the Debian packages of the libraries each links (found by
# dpkg-shlibdeps) and the ones it needs without linking them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME folioprn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
set(CPACK_COMPONENTS_ALL core desktop printer-app)

set(CPACK_DEBIAN_CORE_PACKAGE_NAME folioprn-core)
set(CPACK_DEBIAN_CORE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY} (core)
${CPACK_PACKAGE_DESCRIPTION}
.
This package has the program without Qt: every file output, DOS ports, raw
printing and mail, headless. The desktop printers, the windows and the spooler
are in the package folioprn.")
# The libraries the programs open by their sonames when a job needs them (src/*/*_library.cpp)
# are not among those they link, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_CORE_PACKAGE_DEPENDS
    "libcups2, libcurl4, libfontconfig1, libpng16-16, libtiff6, libxlsxwriter4")
# Opening a finished document, the CA store of mail over TLS, the CUPS tools; the scheduler
# only for the backend and LibreOffice only for /LOOK9.
set(CPACK_DEBIAN_CORE_PACKAGE_RECOMMENDS "xdg-utils, ca-certificates, cups-client")
set(CPACK_DEBIAN_CORE_PACKAGE_SUGGESTS "folioprn, cups-daemon, libreoffice-calc-nogui")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME folioprn)
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
${CPACK_PACKAGE_DESCRIPTION}")
# The core at the same version, found by CPack from the component's dependency; Qt's Spanish
# buttons, its TIFF reader for the printers' logos and the metric-compatible fonts of the
# report faces.
set(CPACK_COMPONENT_DESKTOP_DEPENDS core)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS
    "qt6-translations-l10n, qt6-image-formats-plugins, fonts-liberation, fonts-liberation2")
# The network printer: the printer application, its system service, user and spool root.
set(CPACK_DEBIAN_PRINTER-APP_PACKAGE_NAME folioprn-printer-app)
set(CPACK_DEBIAN_PRINTER-APP_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY} (network printer)
${CPACK_PACKAGE_DESCRIPTION}
.
This package has folioprn-printer-app, an IPP printer with a web interface that
every PC of an office prints its DOS reports to, as a system service.")
set(CPACK_COMPONENT_PRINTER-APP_DEPENDS core)
set(CPACK_DEBIAN_PRINTER-APP_PACKAGE_DEPENDS "systemd")
set(CPACK_DEBIAN_PRINTER-APP_PACKAGE_RECOMMENDS "cups-daemon")
# CPack names a control file after its file: the script must be called postinst.
set(CPACK_DEBIAN_PRINTER-APP_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/dist/printer-app/postinst")
include(CPack)
