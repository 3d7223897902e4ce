#!/usr/bin/env bash
# Checks that each program given links none of the GL, GLU, GLUT, GLX or X11 libraries: prints the
# offending NEEDED entries of readelf -d and exits 1 if any program has one. With --expect-gl it
# checks the opposite, that each program does link GL, which shows the check can fail.
# Usage: no_gl_links.sh [--expect-gl] PROGRAM...
set -uo pipefail
expect_gl=0
if [ "${1:-}" = --expect-gl ]; then
    expect_gl=1
    shift
fi
[ $# -gt 0 ] || { echo "Usage: $0 [--expect-gl] PROGRAM..." >&2; exit 2; }
bad=0
for program in "$@"; do
    if ! dynamic=$(readelf -d "$program" 2>&1); then
        echo "$program: readelf failed: $dynamic"
        bad=1
        continue
    fi
    gl=$(grep -E 'NEEDED.*\[lib(GL|GLU|glut|GLX|OpenGL|X11)\.so' <<<"$dynamic")
    if [ "$expect_gl" -eq 1 ] && [ -z "$gl" ]; then
        echo "$program: links no GL"
        bad=1
    elif [ "$expect_gl" -eq 0 ] && [ -n "$gl" ]; then
        echo "$program links the window system or GL:"
        echo "$gl"
        bad=1
    fi
done
[ "$bad" -eq 0 ] && echo "Checked: $*"
exit "$bad"
