#!/usr/bin/env bash
# The Debian package (deb_build.sh makes it) unpacked into a scratch root, as dpkg would install
# it there: its program, started as its desktop entry says from a folder without data, finds the
# packaged data, shows its window and ends with status 0 on q; --version prints the version.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/deb_lib.sh"
data=$DEB_ROOT/usr/share/nimbrel/Resources
entry=$DEB_ROOT/usr/share/applications/nimbrel.desktop

mkdir -p "$E2E_TMP/empty"
NIMBREL=$DEB_ROOT/usr/bin/nimbrel
version=$(dpkg-deb --field "$DEB" Version)
(cd "$E2E_TMP/empty" && "$NIMBREL" --version) >"$E2E_TMP/version.txt" || fail "--version failed"
expect_file "the packaged program's --version" "$E2E_TMP/version.txt" "Nimbrel ${version%-*}
"

echo "== the packaged program, started as its entry says, from a folder without data"
# The entry's options after its quoted program, /usr/bin/nimbrel, which is here below the root.
read -r -a entry_options <<<"$(sed -n 's/^Exec="[^"]*"//p' "$entry")"
[ "${entry_options[*]}" = --gui-errors ] || fail "the entry starts the program with \"${entry_options[*]}\""
start_installed "${entry_options[@]}"
quit_installed "$data" packaged
