#!/usr/bin/env bash
# Writes the package's copyright file, in Debian's machine-readable format, on standard output:
# the project's own licence from LICENSE, then the licence of each library the program links,
# as the library's own package on this machine gives it in /usr/share/doc/PACKAGE/copyright.
# The packages are those the program depends on, but the C library and the compiler's C and C++
# runtime, whose licences let programs link them without a notice. The packages of one source
# (libglx0 and libopengl0 of libglvnd) share one paragraph.
# Usage: scripts/deb/copyright.sh LICENSE PACKAGE...
set -euo pipefail
here=$(dirname "$0")
licence_file=$1
shift

# The project's part: the holders from the licence's copyright line, and the text after it.
holders=$(sed -n 's/^Copyright (c) //p' "$licence_file")
[ -n "$holders" ] || { echo "copyright.sh: no copyright line in $licence_file" >&2; exit 1; }
cat <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Nimbrel
Comment: Nimbrel links at run time with the libraries of the packages it
 depends on. Their licences follow the project's, in one License paragraph for
 each library, named after its Debian source package.

Files: *
Copyright: $holders
License: MIT
EOF
# The text below the copyright line, its blank lines as " ." and the blank lines before it left out.
sed -n '/^Copyright (c) /,$p' "$licence_file" | tail -n +2 | sed '/./,$!d' | sed 's/^$/./; s/^/ /'

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
declare -A packages_of=()
sources=()
for package in "$@"; do
    case "$package" in
    libc6 | libgcc-s1 | libstdc++6) continue ;;
    esac
    source=$(dpkg-query -W -f='${source:Package}' "$package:$arch" 2>/dev/null ||
        dpkg-query -W -f='${source:Package}' "$package")
    [ -n "${packages_of[$source]:-}" ] || sources+=("$source")
    packages_of[$source]="${packages_of[$source]:+${packages_of[$source]}, }$package"
done

for source in "${sources[@]}"; do
    packages=${packages_of[$source]}
    file=/usr/share/doc/${packages%%,*}/copyright
    [ -r "$file" ] || { echo "copyright.sh: $file is missing" >&2; exit 1; }
    echo
    if grep -q '^Format: .*copyright-format' "$file"; then
        awk -v name="$source" -v packages="$packages" -v file="$file" -f "$here/library-licence.awk" "$file" || {
            echo "copyright.sh: $file gives no licence for the library's own files (Files: *)" >&2
            exit 1
        }
    else
        # Not machine-readable: the whole file is the licence, as the library's package states it.
        echo "License: $source"
        sed 's/^[[:space:]]*$/./; s/^/ /' "$file"
        echo "Comment: The licence of the library in $packages, all of"
        echo " $file, which is not in the machine-readable format."
    fi
done
