#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and
# nothing else. Packages already present are left alone, so this is cheap to
# run before every build.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev
  libmikmod-dev libminizip-dev zlib1g-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libgtest-dev
  fonts-dejavu-core
  libx11-dev xvfb xauth xdotool x11-utils imagemagick sox
  iproute2
  libsqlite3-dev libcpp-httplib-dev sqlite3 chromium
  desktop-file-utils appstream groff-base
  dpkg-dev file lintian
  clang llvm libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
