#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those missing.
set -euo pipefail

packages=(
  # build
  cmake g++ pkg-config ninja-build git
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev librecast-dev libbullet-dev
  nlohmann-json3-dev libfmt-dev libglm-dev libepoxy-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # embedded database, crash stack traces, loopback servers in tests, fuzzing
  libsqlitecpp-dev libsqlite3-dev libbackward-cpp-dev libdw-dev libcpp-httplib-dev
  clang-14 libclang-rt-14-dev
  # GL without a display: Mesa's software renderer through EGL (ImGui's GL loader also wants libGL.so.1)
  libgl1-mesa-dri libegl-mesa0 libegl1 libgl1
  # a real window on a machine without a desktop
  xvfb xauth xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
