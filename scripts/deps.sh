#!/bin/bash
# Installs the Debian packages a group of tasks needs, and nothing when they
# are all present already: dpkg is asked first, apt-get only for what is
# missing.   Usage: scripts/deps.sh build|test
set -euo pipefail

# The build, and what the program needs to run: Mesa's GL, and GTK 2, whose
# file chooser the layer loads itself when the first file dialog opens
# (platform/fltk/FileChoosers.cpp).
build_packages=(cmake ninja-build g++ pkg-config libfltk1.3-dev libgl-dev libglu1-mesa-dev
  libgl1-mesa-dri libglx-mesa0 libgtk2.0-0 libxrandr-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libegl-dev libegl-mesa0 xvfb xauth
  xdotool x11-utils x11-apps imagemagick openbox libxtst-dev clang libclang-rt-14-dev
  g++-mingw-w64-x86-64 wine wine64
  desktop-file-utils appstream dpkg-dev groff-base unzip libxdamage-dev lintian
  # The window managers of the real-window tests, with the settings schemas
  # that marco (MATE's) and muffin (Cinnamon's) read at start and their
  # desktops otherwise bring.
  mutter kwin-x11 marco mate-settings-daemon-common muffin cinnamon-settings-daemon xfwm4
  metacity icewm fluxbox dbus dbus-x11)

case "${1:-}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
