#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample job need. Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libyaml-cpp-dev libjpeg62-turbo-dev libjpeg-turbo-progs liblcms2-dev libtiff-dev libtiff-tools
  libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev libcairo2-dev libssl-dev
  binutils-mingw-w64-i686 icoutils
  snmpd snmp
  clang libclang-rt-14-dev
  colord-data
)
# The fonts the platform draws with (its pinned faces, source/platform/engine/font_set.cpp): the
# Liberation families stand in for Arial, Times New Roman and Courier New and the dialog faces, DejaVu
# with its oblique and italic faces (extra) is named by sample jobs, IPA Gothic draws Japanese.
fonts=(fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-ipafont-gothic)
packages+=("${fonts[@]}")
echo "deps.sh: font packages: ${fonts[*]}"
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
