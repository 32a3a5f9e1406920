# Shared by the scripts in this folder.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

is_installed() {
    [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$1" 2>/dev/null) == installed* ]]
}

# install_packages PACKAGE...: installs those that are missing, and says which.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: see to the packages of scripts/packages.txt yourself." >&2
        return
    fi
    local package missing=() as_root=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Missing ${missing[*]}: install them as root, or install sudo." >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: installs what is missing and builds. All its talk goes to standard error.
build() {
    local preset=$1 packages options=()
    shift
    mapfile -t packages < <(grep -v '^#' "$root/scripts/packages.txt")
    install_packages "${packages[@]}"

    [[ -z ${CI:-} ]] || options=(-DBRISCA_WARNINGS_AS_ERRORS=ON)
    if [[ ! -f $root/build/$preset/build.ninja || ${#options[@]} -gt 0 ]]; then
        cmake -S "$root" --preset "$preset" --log-level=WARNING "${options[@]}" >&2
    fi
    ninja -C "$root/build/$preset" "$@" >&2
}
