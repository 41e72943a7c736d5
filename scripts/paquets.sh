# shellcheck shell=bash
# Sourced by the scripts: installs the Debian packages that are not
# installed yet, and nothing when all are.

# What building Mivor, its firmware and the emulated box needs.
# shellcheck disable=SC2034 # read by the scripts that source this file
paquets_construction=(build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools
    qt6-serialport-dev qt6-svg-dev qt6-translations-l10n libeigen3-dev libgl-dev fonts-dejavu-core librsvg2-bin po4a
    gcc-avr binutils-avr avr-libc libsimavr-dev libelf-dev pkg-config arduino-core-avr)

installer_manquants() {
    local manquants=()
    local paquet
    for paquet in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q 'install ok installed'; then
            manquants+=("$paquet")
        fi
    done
    [[ ${#manquants[@]} -eq 0 ]] && return 0

    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${manquants[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${manquants[@]}"
}

# Makes the system locale given (e.g. fr_FR.UTF-8) when it is not there yet,
# so that programs run under it work as on a machine set up in that language.
generer_locale() {
    local locale=$1 sudo=()
    locale -a | grep -qix "${locale/UTF-8/utf8}" && return 0
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    installer_manquants locales
    echo "Generating the locale $locale"
    "${sudo[@]}" sed -i "s/^# *\($locale UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$locale UTF-8" /etc/locale.gen || echo "$locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen
}

# The paths of the .deb files scripts/paquet writes into dist/, one a binary
# package of debian/control, at the changelog's version.
debs_de_mivor() {
    local racine=$1 version hote nom architecture
    version="$(dpkg-parsechangelog -l "$racine/debian/changelog" -S Version)"
    hote="$(dpkg-architecture -q DEB_HOST_ARCH)"
    while read -r nom architecture; do
        [[ $architecture == all ]] || architecture=$hote
        echo "$racine/dist/${nom}_${version}_${architecture}.deb"
    done < <(awk '$1 == "Package:" { nom = $2 } $1 == "Architecture:" && nom { print nom, $2; nom = "" }' \
        "$racine/debian/control")
}

# What cross-building Mivor for Windows, packing it and testing it under wine
# needs, beside the host Qt (the build's host tools) of paquets_construction.
# shellcheck disable=SC2034
paquets_windows=(cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libeigen3-dev dpkg-dev
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev librsvg2-bin icoutils nsis zip
    wine wine64 xvfb xauth xdotool x11-utils imagemagick tesseract-ocr python3
    python3-gi gir1.2-atspi-2.0)

# The version of the top-level CMakeLists.txt's project(), the one place of it.
version_de_mivor() {
    sed -n 's/^project(mivor VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt"
}

# The paths of the files scripts/windows writes into dist/: the zip, then the
# installer.
fichiers_windows_de_mivor() {
    local racine=$1 version
    version="$(version_de_mivor "$racine")"
    echo "$racine/dist/mivor-$version-windows-x86_64.zip"
    echo "$racine/dist/mivor-$version-setup.exe"
}
