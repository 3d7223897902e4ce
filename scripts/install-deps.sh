#!/usr/bin/env bash
# Installs the Debian packages that Nimbrel needs, only those that are missing.
# Usage: scripts/install-deps.sh run|test|windows|deb|web [extra-package ...]
#        scripts/install-deps.sh --list run|test|windows|deb|web
#   run:  what building, installing and running the program need (make run, make install);
#   test: that and what the tests, the benchmarks, the fuzzers, the Windows build under wine and
#         the Debian package add (make test, make bench, make fuzz).
#   windows: what the Windows build and its tests under wine need (make windows).
#   deb:  what building and running the program need, and the Debian tools that make its package
#         and check it (make deb).
#   web:  what the browser build and its tests need (make web): emscripten, node and chromium.
# --list prints the packages of a kind, one a line, and installs nothing.
set -euo pipefail

# Building the program and its data: the compiler and CMake, GL, GLU, freeglut and X11 to link
# against, libpng and zlib (saved frames and session files), and rsvg-convert (the window icon).
# EGL with Mesa's surfaceless platform (its EGL vendor library, GBM, the software renderer's
# drivers) draws a replay's frames with no X server.
run_packages=(g++ cmake make freeglut3-dev libglu1-mesa-dev libgl-dev libx11-dev libpng-dev zlib1g-dev
              librsvg2-bin libegl-dev libegl1 libegl-mesa0 libgbm1 libgl1-mesa-dri)
# The tests, the benchmarks and the fuzzers: GoogleTest and Google Benchmark, the virtual X server
# and the clients that drive and inspect the window, the peers that files are compared with
# (ImageMagick, netpbm, stb_image), the window manager, libFuzzer (clang), the manual page tools and
# Python (the checks and the session-file tool of the tests).
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils mesa-utils clang
               libclang-rt-14-dev libstb-dev netpbm libnetpbm-dev strace desktop-file-utils openbox wmctrl
               man-db groff-base python3)

# The Debian package (scripts/deb/): dpkg-dev's flags, library dependencies and control file,
# binutils to strip the program, lintian and appstreamcli to check the package and its metadata.
deb_packages=(dpkg-dev binutils lintian appstream)

# The browser build and its tests, which make test runs too (scripts/web/): Debian's emscripten, node
# (which runs emcc's tools, the programs built for node and the page test; it comes with the
# machine's image, from NodeSource where Debian's is too old) and chromium, which the page test
# drives headless; dpkg-dev fetches the source packages of zlib and libpng (scripts/web/build-deps.sh).
# playwright-core comes from npm, pinned in tools/web/package-lock.json (scripts/web/install-deps.sh).
web_packages=(emscripten nodejs chromium python3 cmake make dpkg-dev xz-utils)

# The Windows build and its tests under wine, which make test runs too (scripts/windows/).
mapfile -t windows_packages < <(grep -v '^[[:space:]]*\(#\|$\)' "$(dirname "$0")/windows/packages.txt")

kind_packages() {
    case "$1" in
    run) printf '%s\n' "${run_packages[@]}" ;;
    test) printf '%s\n' "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${deb_packages[@]}" \
        "${web_packages[@]}" | awk '!seen[$0]++' ;;
    windows) printf '%s\n' "${windows_packages[@]}" ;;
    deb) printf '%s\n' "${run_packages[@]}" "${deb_packages[@]}" ;;
    web) printf '%s\n' "${web_packages[@]}" ;;
    *)
        echo "install-deps.sh: the kind is run, test, windows, deb or web, not '$1'" >&2
        return 2
        ;;
    esac
}

if [ "${1:-}" = --list ]; then
    kind_packages "${2:-}"
    exit
fi
[ $# -ge 1 ] || { echo "Usage: scripts/install-deps.sh run|test|windows|deb|web [extra-package ...]" >&2; exit 2; }
kind=$1
shift
mapfile -t packages < <(kind_packages "$kind")
[ ${#packages[@]} -gt 0 ] || exit 2
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "Cannot install packages (not root and no sudo). Please install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have no package lists yet; refresh them once if the install fails.
if ! "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null 2>&1; then
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
