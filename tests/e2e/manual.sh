#!/usr/bin/env bash
# The manual page: man renders it without a single warning, it names every option that --help
# prints, and the install puts it where man finds it, in section 6.
# Usage: manual.sh PAGE (the source of nimbrel.6)
source "$(dirname "$0")/lib.sh"
: "${NIMBREL_BUILD:?NIMBREL_BUILD must name the build folder}"
page=${1:?manual.sh needs the path of nimbrel.6}

# Renders a page as man shows it, with groff's warnings on; fails on any word on standard error.
# render PAGE OUTPUT
render() {
    MANWIDTH=80 man --warnings -l "$1" >"$2" 2>"$E2E_TMP/warnings.txt" || fail "man cannot render $1"
    [ ! -s "$E2E_TMP/warnings.txt" ] || fail "man warns about $1: $(cat "$E2E_TMP/warnings.txt")"
    grep -q '^NAME' "$2" || fail "the rendered $1 has no NAME section"
}

render "$page" "$E2E_TMP/page.txt"
echo "ok   man --warnings renders the page without a warning"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'KEYS AND MOUSE' FILES 'EXIT STATUS' 'SEE ALSO'; do
    grep -qx "$section" "$E2E_TMP/page.txt" || fail "the page has no $section section"
done
echo "ok   the page has its sections: options, keys, files, exit status and see also among them"

# Every status the program ends with is listed under EXIT STATUS: the usual ones, and those of a
# recording or replay ended by a signal.
statuses=$(sed -n '/^EXIT STATUS$/,/^[A-Z]/p' "$E2E_TMP/page.txt" | grep -oE '^ {7}[0-9]+( |$)' | tr -d ' ' | tr '\n' ' ')
for status in 0 1 130 143; do
    [[ " $statuses" == *" $status "* ]] || fail "EXIT STATUS does not list $status (it lists $statuses)"
done
echo "ok   EXIT STATUS lists $statuses"

# Every option that --help names, at the start of one of its lines, is described on the page.
"$NIMBREL" --help >"$E2E_TMP/help.txt"
options=$(grep -oE '^    -[-a-z0-9]+(/-[a-z0-9]+)*(, -[-a-z]+)?' "$E2E_TMP/help.txt" | tr -d ' ' | tr '/,' '\n\n' | sort -u)
[ "$(wc -l <<<"$options")" -ge 12 ] || fail "too few options found in --help: $options"
for option in $options; do
    grep -qE -- "(^|[ ,\[|])$option([ ,.;:\]|]|\$)" "$E2E_TMP/page.txt" || fail "the page does not name $option"
done
echo "ok   the page names all $(wc -l <<<"$options") options of --help: $(tr '\n' ' ' <<<"$options")"

# Installed into a fresh prefix, man finds it there as nimbrel(6) and renders it the same.
prefix=$E2E_TMP/prefix
cmake --install "$NIMBREL_BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    fail "the install failed: $(cat "$E2E_TMP/install.log")"
found=$(man -M "$prefix/share/man" -w 6 nimbrel) || fail "man does not find nimbrel(6) below $prefix"
[ "$found" = "$prefix/share/man/man6/nimbrel.6" ] || fail "man finds $found"
render "$found" "$E2E_TMP/installed.txt"
cmp -s "$E2E_TMP/page.txt" "$E2E_TMP/installed.txt" || fail "the installed page renders differently"
echo "ok   installed as $found, where man finds it"
