# shellcheck shell=bash
# Sourced by scripts/run and scripts/test: installs the Debian packages that
# are not installed yet, and nothing when all are.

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
