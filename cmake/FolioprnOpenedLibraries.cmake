# The libraries that the programs open by their sonames when a job needs them
# (src/*/..._library.cpp) are not among those they link, so dpkg-shlibdeps cannot see them: the
# core package names their Debian packages itself.
set(CPACK_DEBIAN_CORE_PACKAGE_DEPENDS
    "libcups2, libcurl4, libfontconfig1, libpng16-16, libtiff6, libxlsxwriter4")
