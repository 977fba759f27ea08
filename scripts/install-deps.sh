#!/usr/bin/env bash
# Installs the Debian packages that quillet's build and tests need.
# Idempotent: packages already installed are skipped, and apt is not
# touched at all when nothing is missing.
set -euo pipefail

# usage: install-deps.sh [build|test|fuzz]
#   build  what building and running the application needs (make build, make run)
#   test   that, plus the test and benchmark tools (make test, make bench)
#   fuzz   that, plus clang and libFuzzer (make fuzz)
group=${1:-build}

BUILD_PACKAGES=(
  build-essential
  cmake
  pkg-config
  libre2-dev
  # the engine: one pass over the text for every pattern, phone numbers
  libvectorscan-dev
  libphonenumber-dev
  libicu-dev
  nlohmann-json3-dev
  libbrotli-dev
  libcurl4-openssl-dev
  ca-certificates
  openssl
  # HMAC-SHA-256 for tokenize mode (libcrypto)
  libssl-dev
  # file cleaning: ZIP packages, XML parts, PDF text and redaction
  libzip-dev
  libexpat1-dev
  libpoppler-private-dev
  libqpdf-dev
  # the desktop application
  libgtk-3-dev
  libwebkit2gtk-4.1-dev
  libx11-dev
  libxtst6
  libayatana-appindicator3-1
)

TEST_PACKAGES=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  # bench/compare-ripgrep.sh: the speed peer
  ripgrep
  python3
  # the end-to-end suite: a display, a session bus, keys, clipboard, WebDriver
  xvfb
  weston
  dbus
  xdotool
  xclip
  webkit2gtk-driver
  python3-gi
  gir1.2-glib-2.0
  python3-xlib
  imagemagick
  procps
  # packaging: dpkg-shlibdeps for the .deb's dependencies
  dpkg-dev
  desktop-file-utils
  appstream
  man-db
  # the tools that make and check the document fixtures
  qpdf
  poppler-utils
  python3-fitz
  python3-reportlab
  python3-fonttools
  python3-docx
  python3-openpyxl
  python3-pil
  python3-olefile
  # reads Excel 5/95 and 97-2003 workbooks, to compare with the XLS reader
  python3-xlrd
  # LibreOffice makes and renders the document fixtures (places fixtures, the PDF of a cleaned copy).
  libreoffice-writer-nogui
  libreoffice-calc-nogui
)

FUZZ_PACKAGES=(
  clang-14
  libclang-rt-14-dev
)

case "$group" in
  build) PACKAGES=("${BUILD_PACKAGES[@]}") ;;
  test) PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  fuzz) PACKAGES=("${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}") ;;
  *)
    echo "usage: install-deps.sh [build|test|fuzz]" >&2
    exit 2
    ;;
esac

# The interface is built with Node.js and npm. A machine that has them from
# elsewhere keeps its own (Debian's npm would conflict with some builds of
# nodejs); Debian's are the fallback, and the pinned Vite works on its Node 18.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  PACKAGES+=(nodejs npm)
fi

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#PACKAGES[@]} packages for $group present"
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
