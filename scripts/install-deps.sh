#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run Caprona.
# Idempotent: safe to run again; it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  # the linker: lld links the test executables several times faster than bfd
  lld
  # ZeroC Ice 3.7 (C++98 mapping), slice2cpp and the Glacier2 router
  # (OpenSSL's libcrypto also derives the stored password keys)
  libssl-dev
  zeroc-ice-compilers libzeroc-ice-dev zeroc-glacier2 zeroc-ice-slice
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  libqt5svg5-dev qtdeclarative5-dev libqt5sql5-sqlite
  # the consoles' mosaic: a Qt Quick scene, run by the QtQuick 2 module
  qml-module-qtquick2
  # Qt's own French catalogue (standard buttons, key names)
  qttranslations5-l10n
  # other libraries
  libspice-client-glib-2.0-dev libglib2.0-dev librsvg2-dev libcairo2-dev
  # fontconfig: the tests check that SVG text (librsvg) sees the GUI's fonts
  libfontconfig-dev
  qtkeychain-qt5-dev
  # the console keyboard capture: X11 lock keys through XKB
  libxcb-xkb-dev
  # generic GUI icons, taken from the theme at build time
  adwaita-icon-theme
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3
  # the decoders' fuzz targets (scripts/fuzz.sh): clang with libFuzzer
  clang-14 libfuzzer-14-dev
  # consoles of the local platform master: a SPICE server
  qemu-system-x86
  # the console tests' TLS certificates
  openssl
  # trying the GUI as a user: a virtual display, scripted input, screenshots
  xvfb xdotool imagemagick
  # the console benchmark's yardstick: Debian's SPICE viewer, and the X
  # damage count of what it draws
  virt-viewer libxdamage-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# IBM Plex Sans and Mono (WOFF) for the GUI's resource bundle, from the npm
# registry into .cache/fonts of the tree (never committed). The build falls
# back to system fonts, with a warning, when they are absent.
fonts_dir="$(cd "$(dirname "$0")/.." && pwd)/.cache/fonts"
font_pkgs=(@fontsource/ibm-plex-sans@5.3.0 @fontsource/ibm-plex-mono@5.3.2)
if [ -f "$fonts_dir/node_modules/@fontsource/ibm-plex-sans/package.json" ] &&
   [ -f "$fonts_dir/node_modules/@fontsource/ibm-plex-mono/package.json" ]; then
  echo "install-deps: fonts present"
elif command -v npm >/dev/null 2>&1; then
  mkdir -p "$fonts_dir"
  npm install --prefix "$fonts_dir" --no-save --no-audit --no-fund --no-package-lock \
    "${font_pkgs[@]}" || echo "install-deps: warning: IBM Plex fonts not installed" >&2
else
  echo "install-deps: warning: npm not found, IBM Plex fonts not installed" >&2
fi
