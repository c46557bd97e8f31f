# Debian 12 packages Folioprn needs, and the one function that installs what is missing.
# Sourced by run-sample and run-tests.

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config ccache qt6-base-dev libgl-dev libcups2-dev
                libfontconfig-dev fonts-liberation xdg-utils libreoffice-dev libxlsxwriter-dev
                libtiff-dev libpng-dev)
# The network printer: PAPPL and PAM, which checks its administrators.
BUILD_PACKAGES+=(libpappl-dev libpam0g-dev)
# Qt's own buttons in Spanish; the man page is installed compressed.
BUILD_PACKAGES+=(qt6-translations-l10n gzip)
# Logos decoded before they are embedded in a PDF, and their Flate streams.
BUILD_PACKAGES+=(libjpeg62-turbo-dev zlib1g-dev)
# The system paper (libpaper), and the metric-compatible faces and the TIFF reader of Qt the
# desktop printers draw with.
BUILD_PACKAGES+=(libpaper-dev fonts-liberation2 qt6-image-formats-plugins)
# Mail: libcurl for SMTP and POP3, and the CA store it checks the servers against.
BUILD_PACKAGES+=(libcurl4-openssl-dev ca-certificates)
# Bursting (/BURST): PCRE2's header; the library is opened when a burst run matches a page.
BUILD_PACKAGES+=(libpcre2-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev cups cups-client zbar-tools qpdf
               poppler-utils imagemagick locales /usr/bin/python3 python3-xlrd python3-zxing-cpp
               libreoffice-writer-nogui libreoffice-calc-nogui python3-odf python3-openpyxl
               python3-pil)
# Mail: the SMTP and POP3 servers the tests start, and the maker of their certificate.
TEST_PACKAGES+=(python3-aiosmtpd dovecot-pop3d openssl)
# Installing and packaging: man, systemd-analyze, dpkg-shlibdeps and file (for CPack),
# desktop-file-validate, lintian (the packages carry only documented overrides).
TEST_PACKAGES+=(man-db systemd dpkg-dev file desktop-file-utils lintian)
# fc-match: the control of the test that no file job reads the font setup.
TEST_PACKAGES+=(fontconfig)
# strace: the order of a document's flush to the disk and its rename.
TEST_PACKAGES+=(strace)
# The second readers of the documents: Gnumeric's ssconvert (xls, xlsx), unrtf, and tidy and
# html5lib for the HTML page.
TEST_PACKAGES+=(gnumeric unrtf tidy python3-html5lib)
# The network printer's peers: CUPS's IPP conformance files and ipptool, and a browser for its
# web interface.
TEST_PACKAGES+=(cups-ipp-utils chromium)
# curl: the network printer's web interface driven as a browser's requests are.
TEST_PACKAGES+=(curl)

# The sanitizer build and the fuzz targets (.ci/run, fuzz/run): Debian's clang with its
# sanitizer and libFuzzer runtimes, and llvm-symbolizer, without which a report has no function
# names and the leak suppressions match nothing.
SANITIZER_PACKAGES=(clang libclang-rt-14-dev llvm)

# ensure_packages PKG...: installs the missing ones with apt-get when root, else says what to do.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if [[ $pkg == /* ]]; then
      [[ -x $pkg ]] || missing+=(python3)
    elif ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
      || { echo "apt-get could not install: ${missing[*]}" >&2; return 1; }
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

cpu_count() { nproc 2>/dev/null || echo 2; }
