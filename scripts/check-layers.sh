#!/usr/bin/env bash
# Checks that includes run only downwards through the layers
#   math -> base -> render -> draw -> image -> scene -> sim -> app
# and, within app, through its parts
#   window -> shell (the files directly in src/app/ but main.cpp) -> ui -> input -> session -> main.cpp
# A file in src/<layer>/ (or in tests/<layer>/) may include headers of its own layer and of the
# layers below it. Test folders that are not a layer (soak, e2e) sit on top with app, and any
# test may include tests/support/. The window system's own headers (X11, GLX) are included only in
# src/app/window/x11/, the X11 platform folder; <windows.h> and code only for Windows (#ifdef _WIN32)
# only in src/app/window/win32/ and the files layer. Prints each include that breaks a rule and exits 1
# if any does.
# Usage: scripts/check-layers.sh [root]   (default: the clone this script is in)
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers=(math base render draw image scene sim app)

rank() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

top=$(( ${#layers[@]} - 1 ))
bad=0
while IFS= read -r file; do
    rel=${file#"$root"/}
    folder=$(cut -d/ -f2 <<<"$rel")
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        # A test folder that is not a layer (support, soak, e2e): it may use every layer.
        own=$top
    fi
    while IFS= read -r line; do
        number=${line%%:*}
        header=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
        target=${header%%/*}
        [ "$target" = "$header" ] && continue  # a header beside the file, in its own folder
        [ "$target" = support ] && [ "${rel%%/*}" = tests ] && continue
        other=$(rank "$target")
        [ "$other" -lt 0 ] && continue
        if [ "$other" -gt "$own" ]; then
            echo "$rel:$number: includes \"$header\": $target is above ${layers[$own]}"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(find "$root/src" "$root/tests" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# Within app, its parts run one way too: the window door lowest, then the shell's own files
# (those directly in src/app/ but main.cpp: the settings, the scene's globals, the frame loop),
# the display and overlay (ui), the input handlers, the session, and main.cpp on top, which binds
# them all. A part of src/app/ includes headers of its own part and of the parts below it. The
# tests, which put the parts together to try them, are left out.
app_parts=(window shell ui input session main)

# Sets part to the part of app that a file of src/app/ (or a header "app/...") belongs to, and
# part_rank to its place in app_parts (-1 for a folder that is none of them). No subshell: the
# loop below runs it for every include of the shell.
app_part() {
    case "$1" in
    app/window/* | src/app/window/*) part=window ;;
    app/ui/* | src/app/ui/*) part=ui ;;
    app/input/* | src/app/input/*) part=input ;;
    app/session/* | src/app/session/*) part=session ;;
    src/app/main.cpp) part=main ;;
    app/*/* | src/app/*/*) part=other ;;
    *) part=shell ;;
    esac
    local i
    part_rank=-1
    for i in "${!app_parts[@]}"; do
        [ "${app_parts[$i]}" = "$part" ] && part_rank=$i
    done
}

while IFS= read -r file; do
    rel=${file#"$root"/}
    app_part "$rel"
    own=$part_rank
    own_part=$part
    if [ "$own" -lt 0 ]; then
        echo "$rel: its folder is none of app's parts (${app_parts[*]}): give it its place in scripts/check-layers.sh"
        bad=1
        continue
    fi
    while IFS= read -r line; do
        number=${line%%:*}
        header=${line#*\"}
        header=${header%%\"*}
        case "$header" in
        app/*) ;;
        *) continue ;;
        esac
        app_part "$header"
        if [ "$part_rank" -gt "$own" ]; then
            echo "$rel:$number: includes \"$header\": $part is above $own_part within app"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(find "$root/src/app" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

# X11 and GLX belong to the platform folder alone.
while IFS= read -r hit; do
    rel=${hit#"$root"/}
    case "$rel" in
    src/app/window/x11/*) continue ;;
    esac
    file=${rel%%:*}
    rest=${rel#*:}
    number=${rest%%:*}
    header=$(sed -E 's/^[^<]*<([^>]*)>.*/\1/' <<<"${rest#*:}")
    echo "$file:$number: includes <$header>: the window system's headers belong in src/app/window/x11/"
    bad=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(X11/[^>]*|GL/glx\.h)>' "$root/src" \
    --include='*.h' --include='*.cpp' | sort)

# Windows' headers and code for Windows alone belong to the Win32 platform folder and the files
# layer (base/Files.cpp, base/DataFiles.cpp).
while IFS= read -r hit; do
    rel=${hit#"$root"/}
    case "$rel" in
    src/app/window/win32/* | src/base/Files.cpp:* | src/base/DataFiles.cpp:*) continue ;;
    esac
    file=${rel%%:*}
    rest=${rel#*:}
    number=${rest%%:*}
    echo "$file:$number: Windows' own code belongs in src/app/window/win32/ and the files layer"
    bad=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*(include[[:space:]]*<windows\.h>|if(n?def[[:space:]]+_WIN32|.*defined[[:space:]]*\(?[[:space:]]*_WIN32))' \
    "$root/src" --include='*.h' --include='*.cpp' | sort)

# The graphics library belongs to the renderer's backends (src/render/fixed/, and
# src/render/webgl2/ for the browser): only they include a GL header or call a gl* or glu*
# function. GLUT belongs to the window door (src/app/window/), and the window system's context
# calls (glX*, wgl*, EGL) to its platform folders. Comments are left out of the search; glSetup,
# a drawing member the program's design names, is no GL call.
gl_backend() { case "$1" in src/render/fixed/* | src/render/webgl2/*) return 0 ;; esac; return 1; }
while IFS= read -r hit; do
    rel=${hit#"$root"/}
    file=${rel%%:*}
    rest=${rel#*:}
    number=${rest%%:*}
    header=$(sed -E 's/^[^<]*<([^>]*)>.*/\1/' <<<"${rest#*:}")
    case "$header" in
    GL/freeglut*.h | GL/glut.h)
        case "$file" in src/app/window/*) continue ;; esac
        echo "$file:$number: includes <$header>: GLUT belongs to the window door, src/app/window/" ;;
    EGL/*)
        case "$file" in src/app/window/*) continue ;; esac
        echo "$file:$number: includes <$header>: EGL belongs to the window door, src/app/window/" ;;
    GL/glx.h) continue ;; # the window system's header: checked above
    *)
        gl_backend "$file" && continue
        echo "$file:$number: includes <$header>: GL headers belong to the renderer's backends, src/render/fixed/" ;;
    esac
    bad=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(GL|GLES[0-9]*|EGL|KHR)/[^>]*>' "$root/src" \
    --include='*.h' --include='*.cpp' | sort)
# Each call as file:line:name, found by one awk over every source with its // comments cut off.
while IFS=: read -r file number call; do
    case "$call" in
    glSetup) continue ;;
    glX*) case "$file" in src/app/window/x11/*) continue ;; esac
        where="the X11 platform folder, src/app/window/x11/" ;;
    wgl*) case "$file" in src/app/window/win32/*) continue ;; esac
        where="the Win32 platform folder, src/app/window/win32/" ;;
    egl*) case "$file" in src/app/window/*) continue ;; esac
        where="the window door, src/app/window/" ;;
    glut*) case "$file" in src/app/window/*) continue ;; esac
        where="the window door, src/app/window/" ;;
    *) gl_backend "$file" && continue
        where="the renderer's backends, src/render/fixed/" ;;
    esac
    echo "$file:$number: calls $call: it belongs to $where"
    bad=1
done < <(cd "$root" && find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort | xargs awk '
    {
        line = $0
        sub(/\/\/.*$/, "", line)
        while (match(line, /(^|[^A-Za-z0-9_])(glu?[A-Z][A-Za-z0-9_]*|glut[A-Z][A-Za-z0-9_]*|wgl[A-Z][A-Za-z0-9_]*|egl[A-Z][A-Za-z0-9_]*)[ \t]*\(/)) {
            hit = substr(line, RSTART, RLENGTH)
            sub(/^[^A-Za-z0-9_]/, "", hit)
            sub(/[ \t]*\($/, "", hit)
            print FILENAME ":" FNR ":" hit
            line = substr(line, RSTART + RLENGTH)
        }
    }')

if [ "$bad" -ne 0 ]; then
    echo "Includes must only point down the layers: ${layers[*]}, and within app: ${app_parts[*]};"
    echo "X11 and GLX only in src/app/window/x11/; windows.h and _WIN32 only in src/app/window/win32/ and the"
    echo "files layer; GL only in the renderer's backends (src/render/fixed/), GLUT only in the window door"
    echo "(src/app/window/)"
    exit 1
fi
echo "Layers: every include points down (${layers[*]}; within app ${app_parts[*]}), X11 and GLX only in" \
    "src/app/window/x11/, GL only in src/render/fixed/, GLUT only in src/app/window/"
