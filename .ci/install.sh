# Sourced by the CI scripts: install_missing PACKAGE... installs from Debian
# whatever of the named packages this machine lacks, updating the lists once.
# Every apt-get goes through apt_get, which waits for another package manager
# (an unattended upgrade, another build) rather than fail.

# apt_get ARGS...: apt-get that waits for dpkg's lock (DPkg::Lock::Timeout)
# and, as apt does not wait for the lists' and archives' locks, tries again
# while one of those is held; it gives up after ten minutes.
apt_get() {
    local deadline=$((SECONDS + 600)) errors status
    errors=$(mktemp)
    while :; do
        status=0
        apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$errors" || status=$?
        if ((status != 0)) && grep -q 'Could not get lock' "$errors" && ((SECONDS < deadline)); then
            echo "apt-get $1: another package manager holds a lock, trying again: $(grep -m 1 'Could not get lock' "$errors")" >&2
            sleep 5
            continue
        fi
        cat "$errors" >&2
        rm -f "$errors"
        return "$status"
    done
}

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
        apt_get update -qq
        export CI_APT_UPDATED=1
    fi
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}
