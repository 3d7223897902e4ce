#!/usr/bin/env bash
# The layer check must name the file, the line and the header of an include that points upwards,
# and pass a tree whose includes all point down.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/math" "$tree/src/scene" "$tree/src/app/window/x11" "$tree/tests/sim" "$tree/tests/support"
printf '#include "app/window/WindowLimit.h"\n#include <X11/Xlib.h>\n#include <GL/glx.h>\n' \
    >"$tree/src/app/window/x11/WindowLimit.cpp"
printf '#pragma once\n#include "math/Vector3d.h"\n' >"$tree/src/scene/World.h"
printf '#include "scene/World.h"\n#include "base/Utilities.h"\n' >"$tree/src/app/Scene.cpp"
printf '#include "sim/Balloon.h"\n#include "support/GlContext.h"\n' >"$tree/tests/sim/BalloonTest.cpp"
mkdir -p "$tree/src/app/window/win32" "$tree/src/base"
printf '#include <windows.h>\n' >"$tree/src/app/window/win32/WindowLimit.cpp"
printf '#ifdef _WIN32\n#include <windows.h>\n#endif\n' >"$tree/src/base/Files.cpp"
mkdir -p "$tree/src/app/window/headless"
printf '#include <EGL/egl.h>\n' >"$tree/src/app/window/headless/EglContext.cpp"
bash "$check" "$tree" >/dev/null

printf '#pragma once\n\n#include "app/Settings.h"\n' >"$tree/src/math/Vector3d.h"
printf '#include "app/Scene.h"\n' >"$tree/tests/sim/BalloonTest.cpp"
printf '#include "app/Scene.h"\n\n#include <GL/glx.h>\n' >"$tree/src/app/Display.cpp"
printf '#pragma once\n#if defined(_WIN32)\n#include <windows.h>\n#endif\n' >"$tree/src/scene/World.h"
printf '#include "app/window/WindowLimit.h"\n#include <EGL/eglext.h>\n' >"$tree/src/app/window/WindowRequests.cpp"
if out=$(bash "$check" "$tree"); then
    echo "upward includes were not caught"
    exit 1
fi
grep -qxF 'src/math/Vector3d.h:3: includes "app/Settings.h": app is above math' <<<"$out"
grep -qxF 'tests/sim/BalloonTest.cpp:1: includes "app/Scene.h": app is above sim' <<<"$out"
grep -qxF "src/app/Display.cpp:3: includes <GL/glx.h>: the window system's headers belong in src/app/window/x11/" <<<"$out"
grep -qxF "src/app/window/WindowRequests.cpp:2: includes EGL: it belongs in src/app/window/headless/" <<<"$out"
grep -qxF "src/scene/World.h:2: Windows' own code belongs in src/app/window/win32/ and the files layer" <<<"$out"
grep -qxF "src/scene/World.h:3: Windows' own code belongs in src/app/window/win32/ and the files layer" <<<"$out"
echo ok
