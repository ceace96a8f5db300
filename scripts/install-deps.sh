#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Idempotent: nothing is
# fetched when all packages are already present.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git curl
  # compiler cache: used by the build whenever it is present (cmake/compiler_cache.cmake)
  ccache
  # the fuzz harnesses (scripts/fuzz.sh): clang and its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # packaging: the .deb, and the checks of its desktop entry and metainfo
  dpkg-dev fakeroot file desktop-file-utils appstream
  # Qt 6.4 and its QML runtime modules
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  # the toolkit's private headers: the screen reader's view of items, and its events in tests
  qt6-base-private-dev qt6-declarative-private-dev
  qt6-httpserver-dev qt6-websockets-dev qt6-positioning-dev qt6-multimedia-dev qt6-svg-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtcore qml6-module-qtpositioning qml6-module-qtquick-shapes qml6-module-qtmultimedia qml6-module-qtqml qml6-module-qtqml-models
  libqt6svg6 qt6-qpa-plugins libqt6positioning6-plugins
  # Qt's own texts (dialogs, menus) in Spanish
  qt6-translations-l10n
  # the translation catalogues: lupdate/lrelease and their CMake package (Qt6LinguistTools)
  qt6-l10n-tools qt6-tools-dev
  # async, storage, key chain
  qcoro-qt6-dev libsqlite3-dev sqlite3 libsecret-1-dev libglib2.0-dev
  # secret service for the demo and the key-store tests (private session bus)
  gnome-keyring dbus dbus-x11 libsecret-tools
  # QR scanning and drawing
  libzxing-dev libqrencode-dev
  # the timesheet export's tests read its PDFs back as text
  poppler-utils
  # fonts bundled into the app's resources
  fonts-inter fonts-material-design-icons-iconfont
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
