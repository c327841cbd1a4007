#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the programs need,
# when any is missing. The one list of the project's dependencies.
set -euo pipefail

packages=(
    cmake g++ ninja-build ccache pkg-config
    qt6-base-dev qt6-tools-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql qt6-webengine-dev qt6-svg-dev
    libcpp-httplib-dev libcurl4-openssl-dev libsodium-dev libxlsxwriter-dev libsimdjson-dev
    libboost-dev zlib1g-dev libzstd-dev libsqlite3-dev nginx openssl clang-format git systemd
    xdg-utils fonts-dejavu-core postgresql xvfb x11vnc curl unzip python3 locales libxkbcommon-dev
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The tests and the program run under the Turkish locale as well.
generate_turkish_locale() {
    locale -a 2>/dev/null | grep -qix 'tr_TR\.utf-\?8' && return 0
    echo "Generating the tr_TR.UTF-8 locale"
    if ! grep -q '^tr_TR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'tr_TR.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    fi
    $sudo locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
generate_turkish_locale
