#!/usr/bin/env bash
# The object check must name an object outside the renderer's backend that needs a GL symbol, one
# outside the window door that needs a GLUT symbol and one outside the X11 folder that needs a GLX
# symbol, and pass objects whose symbols belong where they are.
# Usage: gl_symbols_catches.sh CHECK CXX [NM]
set -euo pipefail
check=$1
cxx=$2
nm=${3:-nm}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# An object of src/<source> that calls the C functions named, as CMake would put it in target.
object() {
    local target=$1 source=$2
    shift 2
    local folder=${source%%/*} rest=${source#*/}
    mkdir -p "$tree/root/src/$(dirname "$source")" "$tree/build/src/$folder/CMakeFiles/$target.dir/$(dirname "$rest")"
    : >"$tree/root/src/$source"
    {
        for f in "$@"; do echo "extern \"C\" void $f();"; done
        echo "void use() {"
        for f in "$@"; do echo "    $f();"; done
        echo "}"
    } >"$tree/code.cpp"
    "$cxx" -c "$tree/code.cpp" -o "$tree/build/src/$folder/CMakeFiles/$target.dir/$rest.o"
}

object nimbrel_render_fixed render/fixed/FixedRenderer.cpp glClear gluLookAt
object nimbrel_app app/window/x11/WindowLimit.cpp glXGetCurrentDisplay
object nimbrel_app app/window/ProgramWindow.cpp glutSwapBuffers
object nimbrel_scene_draw scene/CameraDraw.cpp checkGLerror
bash "$check" "$tree/build" "$tree/root" "$nm" >/dev/null

object nimbrel_app app/ui/Display.cpp glClear glEnable
object nimbrel_draw draw/Shapes.cpp glutSolidSphere
object nimbrel_app app/window/WindowRequests.cpp glXSwapBuffers
if out=$(bash "$check" "$tree/build" "$tree/root" "$nm"); then
    echo "objects that need GL, GLUT or GLX symbols where they do not belong were not caught"
    exit 1
fi
grep -qxF "src/app/ui/Display.cpp: needs gl*/glu* symbols (glClear glEnable): only the renderer's backend, src/render/fixed/, calls GL" <<<"$out"
grep -qxF "src/draw/Shapes.cpp: needs glut* symbols (glutSolidSphere): only the window door, src/app/window/, calls GLUT" <<<"$out"
grep -qxF "src/app/window/WindowRequests.cpp: needs glX* symbols (glXSwapBuffers): only src/app/window/x11/ makes GLX calls" <<<"$out"
[ "$(wc -l <<<"$out")" -eq 3 ] || { echo "more was named than the three objects:"; echo "$out"; exit 1; }
echo ok
