#!/usr/bin/env bash
# The Debian package's contents (deb_build.sh makes it): the files where make install puts them,
# owned by root with Debian's modes; the control fields, Depends naming the package of every
# library the program links; the program stripped and hardened, its debug file kept outside;
# the manual page and the changelog compressed as Debian wants; the copyright file in the
# machine-readable format with the project's licence and each linked library's; the desktop
# entry and the AppStream metadata accepted by their validators.
# Usage: deb_contents.sh SOURCE-FOLDER
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/deb_lib.sh"
source_dir=${1:?deb_contents.sh needs the source folder}
program=$DEB_ROOT/usr/bin/nimbrel

echo "== the files of $(basename "$DEB")"
dpkg-deb --contents "$DEB" >"$E2E_TMP/contents.txt" || fail "dpkg-deb cannot list $DEB"
awk '$1 !~ /^d/ { print $1, $2, $6 }' "$E2E_TMP/contents.txt" >"$E2E_TMP/files.txt"
expect_file "the package's files, their modes and owners" "$E2E_TMP/files.txt" "-rwxr-xr-x root/root ./usr/bin/nimbrel
-rw-r--r-- root/root ./usr/share/applications/nimbrel.desktop
-rw-r--r-- root/root ./usr/share/doc/nimbrel/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/nimbrel/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/16x16/apps/nimbrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/nimbrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/nimbrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/nimbrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/nimbrel.svg
-rw-r--r-- root/root ./usr/share/lintian/overrides/nimbrel
-rw-r--r-- root/root ./usr/share/man/man6/nimbrel.6.gz
-rw-r--r-- root/root ./usr/share/metainfo/io.github.nimbrel.Nimbrel.metainfo.xml
-rw-r--r-- root/root ./usr/share/nimbrel/Resources/objects.txt
-rw-r--r-- root/root ./usr/share/nimbrel/Resources/skybox-clouds.bmp
"
bad_dirs=$(awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")' "$E2E_TMP/contents.txt")
[ -z "$bad_dirs" ] || fail "folders not drwxr-xr-x root/root: $bad_dirs"
echo "ok   every folder is drwxr-xr-x root/root"
for file in objects.txt skybox-clouds.bmp; do
    cmp -s "$NIMBREL_RESOURCES/$file" "$DEB_ROOT/usr/share/nimbrel/Resources/$file" ||
        fail "the packaged $file differs from the build's"
done
cmp -s "$source_dir/desktop/io.github.nimbrel.Nimbrel.metainfo.xml" "$DEB_ROOT/usr/share/metainfo/io.github.nimbrel.Nimbrel.metainfo.xml" ||
    fail "the packaged AppStream file differs from desktop/'s"
echo "ok   the data files are the build's and the AppStream file is desktop/'s"
# Every file is in md5sums with its true sum, and md5sums names nothing else.
(cd "$DEB_ROOT" && md5sum --quiet -c "$DEB_CONTROL/md5sums") || fail "md5sums does not match the files"
diff <(sed 's/^[0-9a-f]*  /.\//' "$DEB_CONTROL/md5sums" | sort) <(awk '{ print $3 }' "$E2E_TMP/files.txt" | sort) >&2 ||
    fail "md5sums does not name the package's files"
echo "ok   md5sums gives the sum of every file"

echo "== the control fields"
field() { dpkg-deb --field "$DEB" "$1"; }
version=$("$program" --version | sed -n 's/^Nimbrel //p')
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
[[ "$(field Version)" =~ ^${version//./\\.}-[0-9]+$ ]] || fail "the package's version $(field Version) is not the program's $version"
[ "$(field Package)" = nimbrel ] && [ "$(field Architecture)" = "$arch" ] ||
    fail "the package is $(field Package) for $(field Architecture)"
[ "$(basename "$DEB")" = "nimbrel_$(field Version)_$arch.deb" ] || fail "the package is named $(basename "$DEB")"
echo "ok   nimbrel $(field Version) for $arch, the program's version $version"
depends=$(field Depends)
echo "     Depends: $depends"
# The packages that hold the libraries the program links, on this machine (the program's
# NEEDED entries): each one is in Depends, as a whole name.
mapfile -t needed < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ ${#needed[@]} -gt 5 ] || fail "readelf finds only these libraries: ${needed[*]}"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/[[:space:]]//g')
library_packages=()
for soname in "${needed[@]}"; do
    package=$(dpkg -S "*/$soname" 2>/dev/null | grep "^[^:]*:$arch: " | head -n 1 | cut -d: -f1)
    [ -n "$package" ] || fail "no package of this machine holds $soname"
    grep -qxF "$package" <<<"$depends_names" || fail "Depends does not name $package, which holds $soname"
    library_packages+=("$package")
done
echo "ok   Depends names the package of each of the ${#needed[@]} libraries linked"

echo "== the program"
sections=$(readelf -SW "$program")
! grep -Eq '\.(symtab|debug_[a-z]+) ' <<<"$sections" || fail "the program is not stripped"
readelf -hW "$program" | grep -q 'Type: *DYN' || fail "the program is not position-independent"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations (RELRO)"
readelf -dW "$program" | grep -q 'BIND_NOW' || fail "the program's symbols are not bound at start (BIND_NOW)"
symbols=$(readelf --dyn-syms -W "$program")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
grep -Eq '__[a-z]+_chk' <<<"$symbols" || fail "the program calls no fortified function"
echo "ok   stripped; PIE, RELRO, BIND_NOW, stack protector and fortified calls"
build_id() { readelf -nW "$1" 2>/dev/null | sed -n 's/.*Build ID: //p'; }
debug=$NIMBREL_BUILD/deb/build/nimbrel.debug
[ -n "$(build_id "$program")" ] && [ "$(build_id "$program")" = "$(build_id "$debug")" ] ||
    fail "the debug file $debug is not the packaged program's"
readelf -SW "$debug" 2>/dev/null | grep -q '\.debug_info ' || fail "$debug holds no debug information"
echo "ok   its debug information is kept outside the package in $debug, by build id $(build_id "$program")"

echo "== the manual page and the changelog"
# gzip -9n: no name and no time in the header, the best compression marked.
for pair in "usr/share/man/man6/nimbrel.6.gz $source_dir/man/nimbrel.6" \
    "usr/share/doc/nimbrel/changelog.Debian.gz $source_dir/scripts/deb/changelog"; do
    read -r packed original <<<"$pair"
    header=$(od -An -tx1 -N10 "$DEB_ROOT/$packed" | tr -d ' \n')
    [ "$header" = 1f8b0800000000000203 ] || fail "$packed is not compressed as by gzip -9n (header $header)"
    zcat "$DEB_ROOT/$packed" | cmp -s - "$original" || fail "$packed is not $original"
done
echo "ok   both are compressed as by gzip -9n and unpack to the source's files"

echo "== the copyright file"
copyright=$DEB_ROOT/usr/share/doc/nimbrel/copyright
perl "$(dirname "$0")/dep5.pl" "$copyright" >"$E2E_TMP/paragraphs.txt" || fail "the copyright file does not parse"
sed -n 1p "$E2E_TMP/paragraphs.txt" | grep -qxF "header https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file does not open with the format's header"
holders=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
grep -qxF "files *	MIT	$holders" "$E2E_TMP/paragraphs.txt" || fail "the project's files are not MIT by $holders"
perl "$(dirname "$0")/dep5.pl" "$copyright" MIT | diff - <(sed -n '/^Copyright (c) /,$p' "$source_dir/LICENSE" | tail -n +3) >&2 ||
    fail "the MIT text is not LICENSE's"
echo "ok   the format's header, and the project's files under LICENSE's MIT text by $holders"
# One paragraph for each library's source package but the C and C++ runtime's, with a sentence
# of that library's licence where it is known.
declare -A sentence=([freeglut]="Pawel W. Olszta" [libpng1.6]="PNG Reference Library" [zlib]="Jean-loup Gailly"
    [libglu]="SILICON GRAPHICS" [libglvnd]="Permission is hereby granted" [libx11]="The Open Group")
expected=()
for package in "${library_packages[@]}"; do
    case "$package" in libc6 | libgcc-s1 | libstdc++6) continue ;; esac
    expected+=("$(dpkg-query -W -f='${source:Package}' "$package:$arch")")
done
mapfile -t expected < <(printf '%s\n' "${expected[@]}" | sort -u)
[ ${#expected[@]} -ge 5 ] || fail "only these libraries' sources are found: ${expected[*]}"
actual=$(sed -n 's/^licence \([^\t]*\)\t.*/\1/p' "$E2E_TMP/paragraphs.txt" | sort)
[ "$actual" = "$(printf '%s\n' "${expected[@]}")" ] ||
    fail "the licence paragraphs are $(tr '\n' ' ' <<<"$actual"), not those of ${expected[*]}"
for source in "${expected[@]}"; do
    text=$(perl "$(dirname "$0")/dep5.pl" "$copyright" "$source")
    [ "$(wc -l <<<"$text")" -ge 5 ] || fail "the licence of $source is $(wc -l <<<"$text") lines"
    [ -z "${sentence[$source]:-}" ] || grep -qF "${sentence[$source]}" <<<"$text" ||
        fail "the licence of $source does not say \"${sentence[$source]}\""
done
echo "ok   a licence paragraph for each library linked: ${expected[*]}"

echo "== the desktop entry and the AppStream metadata"
entry=$DEB_ROOT/usr/share/applications/nimbrel.desktop
desktop-file-validate "$entry" >"$E2E_TMP/desktop.txt" 2>&1 && [ ! -s "$E2E_TMP/desktop.txt" ] ||
    fail "desktop-file-validate: $(cat "$E2E_TMP/desktop.txt")"
grep -qxF 'Exec="/usr/bin/nimbrel" --gui-errors' "$entry" || fail "the entry starts $(grep '^Exec=' "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$DEB_ROOT$icon" ] || fail "the entry's icon $icon is not in the package"
echo "ok   desktop-file-validate accepts the entry, which starts /usr/bin/nimbrel and shows the packaged icon"
# The file alone, then the tree, where appstreamcli also finds the desktop entry that the
# metadata names as its launchable. Errors and warnings fail; infos and pedantic notes are shown.
for how in "validate $DEB_ROOT/usr/share/metainfo/io.github.nimbrel.Nimbrel.metainfo.xml" "validate-tree $DEB_ROOT"; do
    read -r -a command <<<"$how"
    appstreamcli "${command[0]}" --no-net --pedantic --explain "${command[1]}" >"$E2E_TMP/appstream.txt" 2>&1 ||
        fail "appstreamcli ${command[0]} refuses the metadata: $(cat "$E2E_TMP/appstream.txt")"
    ! grep -Eq '^ *[EW]: ' "$E2E_TMP/appstream.txt" || fail "appstreamcli ${command[0]} warns: $(cat "$E2E_TMP/appstream.txt")"
    sed 's/^/     /' "$E2E_TMP/appstream.txt"
    echo "ok   appstreamcli ${command[0]} --no-net passes the package's metadata"
done
