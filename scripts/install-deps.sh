#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run Caprona.
# Idempotent: safe to run again; it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  # ZeroC Ice 3.7 (C++98 mapping), slice2cpp and the Glacier2 router
  zeroc-ice-compilers libzeroc-ice-dev zeroc-glacier2 zeroc-ice-slice
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  libqt5svg5-dev qtdeclarative5-dev libqt5sql5-sqlite
  # other libraries
  libspice-client-glib-2.0-dev libglib2.0-dev librsvg2-dev libcairo2-dev
  qtkeychain-qt5-dev
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
