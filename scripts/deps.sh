#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the programs need,
# when any is missing. The one list of the project's dependencies.
set -euo pipefail

packages=(
    cmake g++ ninja-build ccache pkg-config
    qt6-base-dev qt6-tools-dev libqt6sql6-sqlite libqt6sql6-psql qt6-webengine-dev qt6-svg-dev
    libcpp-httplib-dev libcurl4-openssl-dev libsodium-dev libxlsxwriter-dev libsimdjson-dev
    libboost-dev zlib1g-dev nginx openssl
    xdg-utils fonts-dejavu-core postgresql xvfb curl
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
