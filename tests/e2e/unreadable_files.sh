#!/usr/bin/env bash
# Data files that exist but cannot be opened: a file of mode 000, a folder of mode 000, a link
# that leads back to itself, a name longer than the system allows. Start-up ends with status 1,
# the usual lines, and after them the system's reason on a line of its own. Modes mean nothing
# to root, so the program runs as the unprivileged user nobody; the test is skipped only where no
# other user can be taken on.
source "$(dirname "$0")/lib.sh"

sky=Resources/skybox-clouds.bmp
cannot_read_sky="File $sky cannot be read or illegal format"

# The program, the build's data and every working folder must be reachable for nobody.
chmod 755 "$E2E_TMP"
mkdir "$E2E_TMP/bin" "$E2E_TMP/data"
cp "$NIMBREL" "$E2E_TMP/bin/nimbrel"
cp "$NIMBREL_RESOURCES/objects.txt" "$NIMBREL_RESOURCES/skybox-clouds.bmp" "$E2E_TMP/data/"
NIMBREL_RESOURCES=$E2E_TMP/data
if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null || {
        echo "SKIP: cannot run as the user nobody"
        exit 77
    }
    printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups %s "$@"\n' \
        "$E2E_TMP/bin/nimbrel" >"$E2E_TMP/bin/as-nobody"
    chmod 755 "$E2E_TMP/bin/as-nobody"
    NIMBREL=$E2E_TMP/bin/as-nobody
else
    NIMBREL=$E2E_TMP/bin/nimbrel
fi

# unreadable_case NAME MAKE-COMMAND EXPECTED-STDERR ARGS...; MAKE-COMMAND runs in the working
# folder, which holds the build's data in Resources/ (copies, so that modes can be changed).
unreadable_case() {
    local name=$1 make=$2 expected=$3 dir
    shift 3
    echo "== $name"
    dir=$(OBJECTS=$NIMBREL_RESOURCES/objects.txt SKY=$NIMBREL_RESOURCES/skybox-clouds.bmp make_workdir "$name")
    chmod -R a+rwX "$dir"
    (cd "$dir" && eval "$make") || fail "$name: could not make the unreadable file"
    run_program "$dir" "$@"
    # The folders of mode 000 are opened again so that the scratch folder can be removed.
    chmod -R u+rwX "$dir"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: exit status $EXIT_STATUS, expected 1"
    expect_file "$name: standard error" "$dir/stderr.txt" "$expected"$'\n'
}

# The expected lines, but for the last line end.
objects_error() { printf 'File: %s\nError: Cannot open object file\n%s' "$1" "$2"; }
sky_error() { printf 'File: %s\nError: Cannot open file\n%s\n%s' "$sky" "$1" "$cannot_read_sky"; }
long_name=$(printf 'n%.0s' {1..300}).txt

start_display

unreadable_case objects-of-mode-000 "chmod 000 Resources/objects.txt" \
    "$(objects_error Resources/objects.txt 'Permission denied')"
unreadable_case objects-in-a-folder-of-mode-000 "mkdir locked && cp Resources/objects.txt locked/ && chmod 000 locked" \
    "$(objects_error locked/objects.txt 'Permission denied')" -o locked/objects.txt
unreadable_case objects-link-loop "rm Resources/objects.txt && ln -s objects.txt Resources/objects.txt" \
    "$(objects_error Resources/objects.txt 'Too many levels of symbolic links')"
unreadable_case objects-name-too-long ":" "$(objects_error "$long_name" 'File name too long')" -o "$long_name"
unreadable_case sky-of-mode-000 "chmod 000 $sky" "$(sky_error 'Permission denied')"
unreadable_case sky-in-a-folder-of-mode-000 "mv Resources/objects.txt . && chmod 000 Resources" \
    "$(sky_error 'Permission denied')" -o objects.txt
unreadable_case sky-link-loop "rm $sky && ln -s skybox-clouds.bmp $sky" \
    "$(sky_error 'Too many levels of symbolic links')"
