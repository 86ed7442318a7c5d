#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample job need. Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libyaml-cpp-dev libjpeg62-turbo-dev libjpeg-turbo-progs liblcms2-dev libtiff-dev libtiff-tools
  libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev libcairo2-dev libssl-dev
  binutils-mingw-w64-i686 icoutils
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-ipafont-gothic
  snmpd snmp
  clang libclang-rt-14-dev
  colord-data
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
