#!/usr/bin/env bash
# scripts/install-deps.sh on a machine where nothing is installed: `run` (make run, make install)
# asks the package manager for the program's packages and none of the test tools, `test` for both.
# dpkg-query, apt-get and id are stand-ins on PATH that report nothing installed and record the
# packages asked for, so nothing is installed for real.
# Usage: install_deps_test.sh SOURCE-FOLDER
set -euo pipefail
source_dir=${1:?install_deps_test.sh needs the source folder}
script=$source_dir/scripts/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
[ "$1" = install ] || exit 0
shift
for a in "$@"; do case "$a" in -*) ;; *) echo "$a" ;; esac; done >>"$APT_LOG"
STUB
chmod +x "$work/bin/"*

asked_for() {
    : >"$work/apt.log"
    PATH=$work/bin:$PATH APT_LOG=$work/apt.log bash "$script" "$1" >/dev/null
    sort "$work/apt.log"
}

run_asked=$(asked_for run)
test_asked=$(asked_for test)
deb_asked=$(asked_for deb)
[ "$run_asked" = "$(bash "$script" --list run | sort)" ] || fail "make run asks for: $run_asked"
for tool in libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xdotool openbox wmctrl strace netpbm \
            libnetpbm-dev xvfb imagemagick wine64 g++-mingw-w64-x86-64-posix emscripten chromium; do
    ! grep -qx "$tool" <<<"$run_asked" || fail "make run asks for the test tool $tool"
    grep -qx "$tool" <<<"$test_asked" || fail "make test does not ask for $tool"
done
for need in g++ cmake freeglut3-dev libglu1-mesa-dev libpng-dev zlib1g-dev librsvg2-bin libx11-dev \
            libegl-dev libegl-mesa0; do
    grep -qx "$need" <<<"$run_asked" || fail "make run does not ask for $need"
done
# make deb: the program's packages and the Debian tools, none of the test tools; make test runs
# the package's tests, so it asks for the Debian tools too.
for need in $run_asked dpkg-dev binutils lintian appstream; do
    grep -qx "$need" <<<"$deb_asked" || fail "make deb does not ask for $need"
    grep -qx "$need" <<<"$test_asked" || fail "make test does not ask for $need"
done
for tool in libgtest-dev xvfb wine64; do
    ! grep -qx "$tool" <<<"$deb_asked" || fail "make deb asks for the test tool $tool"
done
echo "ok   on a bare machine, run asks for $(wc -l <<<"$run_asked") packages, deb for $(wc -l <<<"$deb_asked") and test for $(wc -l <<<"$test_asked")"

# The Makefile's targets install by kind: the program's targets only the run list. Each recipe is
# read whole before it is searched, so that grep stopping early cannot fail the pipe.
recipe() { make -n -C "$source_dir" "$1" 2>/dev/null || true; }
for target in run install; do
    r=$(recipe "$target")
    grep -q 'install-deps.sh run$' <<<"$r" || fail "make $target does not install the run list"
    ! grep -q 'install-deps.sh test' <<<"$r" || fail "make $target installs the test tools"
done
for target in test bench fuzz; do
    grep -q 'install-deps.sh test' <<<"$(recipe "$target")" || fail "make $target does not install the test tools"
done
r=$(recipe deb)
grep -q 'install-deps.sh deb$' <<<"$r" || fail "make deb does not install the deb list"
echo "ok   make run and make install install the run list, make deb the deb list, make test, bench and fuzz the test list"

bash "$script" nothing >/dev/null 2>&1 && fail "an unknown kind is accepted"
echo "ok   an unknown kind is refused"
