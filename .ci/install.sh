# Sourced by the CI scripts: install_missing PACKAGE... installs from Debian
# whatever of the named packages this machine lacks, updating the lists once.
install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]})) || return 0
    export DEBIAN_FRONTEND=noninteractive
    if [[ -z ${CI_APT_UPDATED:-} ]]; then
        apt-get update -qq
        export CI_APT_UPDATED=1
    fi
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
