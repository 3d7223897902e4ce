#!/usr/bin/env bash
# A program whose absolute path is longer than the system can name (PATH_MAX, 4096 bytes) still
# finds the data beside itself: started from inside its deep folder by a relative name, and from
# a short folder through two links that lead there. Where the data is missing, the list of places
# tried says which folders could not be named.
source "$(dirname "$0")/lib.sh"

# A chain of 20 folders of 243-byte names below the scratch folder, then bin/ with the program and
# its Resources/ beside it; made and entered a name at a time, as no longer name can be handed
# to the system. Prints the length of the program's path.
make_deep_tree() {
    python3 - "$E2E_TMP" "$NIMBREL" "$NIMBREL_RESOURCES" <<'PY'
import os, shutil, sys
top, program, resources = sys.argv[1:4]
os.chdir(top)
for i in range(20):
    name = "d%02d" % i + "x" * 240
    os.mkdir(name)
    os.chdir(name)
    if i == 9:
        os.symlink("/".join("d%02d" % k + "x" * 240 for k in range(10, 20)) + "/bin", "rest")
os.makedirs("bin/Resources")
shutil.copy(program, "bin/nimbrel")
for name in ("skybox-clouds.bmp", "objects.txt"):
    shutil.copy(os.path.join(resources, name), os.path.join("bin/Resources", name))
# The first link, from the scratch folder to the tenth folder.
os.symlink("/".join("d%02d" % k + "x" * 240 for k in range(10)), os.path.join(top, "first"))
print(len(os.path.join(top, *(["d%02d" % i + "x" * 240 for i in range(20)] + ["bin", "nimbrel"]))))
PY
}

# Starts the program from the deep folder (entered a name at a time) as bin/nimbrel, from the
# scratch folder as first/rest/nimbrel through the links, or from the scratch folder through a
# descriptor of the program's file (fexecve), which leaves it no name to be found by; output to
# stdout.txt and stderr.txt in the scratch folder.
# start_deep deep|links|descriptor
start_deep() {
    local how=$1
    RUN_DIR=$E2E_TMP
    (
        cd "$E2E_TMP"
        exec timeout -k 5 "$E2E_LIFETIME" python3 -c '
import os, sys
if sys.argv[1] == "links":
    os.execv("first/rest/nimbrel", ["first/rest/nimbrel"])
top = os.open(".", os.O_RDONLY)
for i in range(20):
    os.chdir("d%02d" % i + "x" * 240)
if sys.argv[1] == "deep":
    os.execv("bin/nimbrel", ["bin/nimbrel"])
program = os.open("bin/nimbrel", os.O_RDONLY)
os.fchdir(top)
os.execve(program, ["nimbrel"], os.environ)' "$how" >"$E2E_TMP/stdout.txt" 2>"$E2E_TMP/stderr.txt"
    ) &
    NIMBREL_PID=$!
    E2E_PIDS+=("$NIMBREL_PID")
}

# The program finds its data, opens its window and ends with status 0 on q.
# finds_data deep|links
finds_data() {
    echo "== $1"
    start_deep "$1"
    find_window
    quit_with_q "$1"
    ! grep -q 'not found' "$E2E_TMP/stderr.txt" || fail "$1: $(cat "$E2E_TMP/stderr.txt")"
    echo "ok   $1: the data beside the program is found"
}

# The objects file's "not found" report of a program whose own folder cannot be named: the places
# tried, the working folder's first, then the error.
# expect_unnamed_report CASE WORKING_FOLDER
expect_unnamed_report() {
    local unnamed="(the program's folder, which cannot be named)"
    local expected="Data file Resources/objects.txt not found; tried:
    $2/Resources/objects.txt
    $unnamed/Resources/objects.txt
    $unnamed/../share/nimbrel/Resources/objects.txt
    $NIMBREL_INSTALLED_DATA/Resources/objects.txt
File: Resources/objects.txt
Error: Cannot open object file
No such file or directory
"
    # A sanitizer build's runtime cannot name the program either, and says so first; that line is
    # not the program's.
    grep -v '^==[0-9]*==WARNING: reading executable name failed' "$E2E_TMP/stderr.txt" >"$E2E_TMP/messages.txt" || true
    expect_file "$1: standard error" "$E2E_TMP/messages.txt" "$expected"
}

start_display

length=$(make_deep_tree)
[ "$length" -gt 4096 ] || fail "the program's path is only $length bytes long"
echo "the program's path is $length bytes long"
finds_data deep
finds_data links

python3 -c '
import os, sys
os.chdir(sys.argv[1])
for i in range(20):
    os.chdir("d%02d" % i + "x" * 240)
os.remove("bin/Resources/objects.txt")' "$E2E_TMP"
echo "== deep-without-objects"
start_deep deep
wait_exit
[ "$EXIT_STATUS" -eq 1 ] || fail "deep-without-objects: exit status $EXIT_STATUS, expected 1"
expect_unnamed_report deep-without-objects "(the working folder, which cannot be named)"

# Started through a descriptor, the program has no name to find its folder by: the list says that
# its two places could not be named, between the working folder and the configured prefix.
echo "== descriptor-without-a-name"
start_deep descriptor
wait_exit
[ "$EXIT_STATUS" -eq 1 ] || fail "descriptor-without-a-name: exit status $EXIT_STATUS, expected 1"
expect_unnamed_report descriptor-without-a-name "$(cd "$E2E_TMP" && pwd -P)"
