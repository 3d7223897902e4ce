#!/usr/bin/env bash
# Checks the program's object files for the graphics symbols they need (nm -u): only the
# renderer's fixed-function backend (src/render/fixed/) may need a gl* or glu* function, only the
# window door (src/app/window/) a glut* one, and only its platform folders the window system's
# context calls (glX* in src/app/window/x11/, wgl* in src/app/window/win32/). An object is named
# by its source, found from where CMake puts it: BUILD/src/<folder>/CMakeFiles/<target>.dir/<path>.o
# stands for src/<folder>/<path>; an object whose source is not in the tree ROOT (left over from
# a source since removed) is passed over. Prints each object that breaks a rule with the symbols,
# and exits 1 if any does; with --count, prints how many objects need gl*/glu* and glut* symbols.
# Usage: scripts/check-gl-symbols.sh [--count] BUILD [ROOT [NM]]   (ROOT: the clone this script is in)
set -uo pipefail
count=0
if [ "${1:-}" = --count ]; then
    count=1
    shift
fi
build=${1:?usage: check-gl-symbols.sh [--count] BUILD [ROOT [NM]]}
root=${2:-$(cd "$(dirname "$0")/.." && pwd)}
nm=${3:-nm}
[ -d "$build/src" ] || { echo "no src/ in the build folder $build"; exit 1; }

bad=0
gl_objects=0
gl_symbols=0
glut_objects=0
while IFS= read -r object; do
    rel=${object#"$build"/}
    # src/<folder>/CMakeFiles/<target>.dir/<path>.o -> src/<folder>/<path>
    source=$(sed -E 's#^(src(/[^/]+)*)/CMakeFiles/[^/]+\.dir/#\1/#; s#\.(o|obj)$##' <<<"$rel")
    [ -f "$root/$source" ] || continue
    needed=$("$nm" -u "$object" 2>/dev/null | awk '{ print $NF }')
    gl=$(grep -E '^glu?[A-Z]' <<<"$needed" | grep -vE '^glX' || true)
    glx=$(grep -E '^glX' <<<"$needed" || true)
    wgl=$(grep -E '^(wgl[A-Z]|_?wgl[A-Z])' <<<"$needed" || true)
    glut=$(grep -E '^glut[A-Z]' <<<"$needed" || true)
    if [ -n "$gl" ]; then
        gl_objects=$((gl_objects + 1))
        gl_symbols=$((gl_symbols + $(wc -l <<<"$gl")))
    fi
    [ -n "$glut" ] && glut_objects=$((glut_objects + 1))
    complain() {
        echo "$source: needs $1 ($(tr '\n' ' ' <<<"$2" | sed 's/ $//')): $3"
        bad=1
    }
    case "$source" in
    src/render/fixed/*) ;;
    *) [ -n "$gl" ] && complain "gl*/glu* symbols" "$gl" "only the renderer's backend, src/render/fixed/, calls GL" ;;
    esac
    case "$source" in
    src/app/window/*) ;;
    *) [ -n "$glut" ] && complain "glut* symbols" "$glut" "only the window door, src/app/window/, calls GLUT" ;;
    esac
    case "$source" in
    src/app/window/x11/*) ;;
    *) [ -n "$glx" ] && complain "glX* symbols" "$glx" "only src/app/window/x11/ makes GLX calls" ;;
    esac
    case "$source" in
    src/app/window/win32/*) ;;
    *) [ -n "$wgl" ] && complain "wgl* symbols" "$wgl" "only src/app/window/win32/ makes WGL calls" ;;
    esac
done < <(find "$build/src" -path '*/CMakeFiles/*.dir/*' \( -name '*.o' -o -name '*.obj' \) | sort)

if [ "$count" -eq 1 ]; then
    echo "objects needing gl*/glu*: $gl_objects (symbols: $gl_symbols); objects needing glut*: $glut_objects"
fi
if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "GL symbols: only src/render/fixed/ needs gl* or glu*, only src/app/window/ glut*"
