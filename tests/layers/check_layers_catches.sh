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
# Within app, each part includes its own and those below it: window, the shell's own files, ui,
# input, session, main.cpp; the tests put the parts together.
mkdir -p "$tree/src/app/ui" "$tree/src/app/input" "$tree/src/app/session" "$tree/tests/app/window"
printf '#include "app/window/WindowLimit.h"\n#include "base/Utilities.h"\n' >"$tree/src/app/window/ErrorScreen.cpp"
printf '#include "app/Settings.h"\n#include "app/window/ErrorScreen.h"\n' >"$tree/src/app/FrameLoop.cpp"
printf '#include "app/FrameLoop.h"\n#include "app/ui/Overlay.h"\n' >"$tree/src/app/ui/Display.cpp"
printf '#include "app/ui/Notices.h"\n#include "app/Scene.h"\n' >"$tree/src/app/input/Input.cpp"
printf '#include "app/input/Input.h"\n#include "app/ui/Display.h"\n' >"$tree/src/app/session/Session.cpp"
printf '#include "app/session/Session.h"\n#include "app/window/WindowSystem.h"\n' >"$tree/src/app/main.cpp"
printf '#include "app/window/ErrorScreen.h"\n#include "app/session/Session.h"\n' \
    >"$tree/tests/app/window/ErrorScreenTest.cpp"
bash "$check" "$tree" >/dev/null

printf '#pragma once\n\n#include "app/Settings.h"\n' >"$tree/src/math/Vector3d.h"
printf '#include "app/Scene.h"\n' >"$tree/tests/sim/BalloonTest.cpp"
printf '#include "app/Scene.h"\n\n#include <GL/glx.h>\n' >"$tree/src/app/Display.cpp"
printf '#pragma once\n#if defined(_WIN32)\n#include <windows.h>\n#endif\n' >"$tree/src/scene/World.h"
printf '#include "app/window/WindowLimit.h"\n\n#include "app/ui/Overlay.h"\n' >"$tree/src/app/window/ErrorScreen.cpp"
printf '#include "app/window/QuitWatch.h"\n#include "app/Settings.h"\n' >"$tree/src/app/window/x11/QuitWatch.cpp"
printf '#include "app/Settings.h"\n#include "app/ui/Notices.h"\n' >"$tree/src/app/FrameLoop.cpp"
printf '#include "app/session/Session.h"\n' >"$tree/src/app/input/Input.cpp"
mkdir -p "$tree/src/app/extra"
printf '#include "app/Settings.h"\n' >"$tree/src/app/extra/Extra.cpp"
if out=$(bash "$check" "$tree"); then
    echo "upward includes were not caught"
    exit 1
fi
grep -qxF 'src/math/Vector3d.h:3: includes "app/Settings.h": app is above math' <<<"$out"
grep -qxF 'tests/sim/BalloonTest.cpp:1: includes "app/Scene.h": app is above sim' <<<"$out"
grep -qxF "src/app/Display.cpp:3: includes <GL/glx.h>: the window system's headers belong in src/app/window/x11/" <<<"$out"
grep -qxF "src/scene/World.h:2: Windows' own code belongs in src/app/window/win32/ and the files layer" <<<"$out"
grep -qxF "src/scene/World.h:3: Windows' own code belongs in src/app/window/win32/ and the files layer" <<<"$out"
grep -qxF 'src/app/window/ErrorScreen.cpp:3: includes "app/ui/Overlay.h": ui is above window within app' <<<"$out"
grep -qxF 'src/app/window/x11/QuitWatch.cpp:2: includes "app/Settings.h": shell is above window within app' <<<"$out"
grep -qxF 'src/app/FrameLoop.cpp:2: includes "app/ui/Notices.h": ui is above shell within app' <<<"$out"
grep -qxF 'src/app/input/Input.cpp:1: includes "app/session/Session.h": session is above input within app' <<<"$out"
grep -qF 'src/app/extra/Extra.cpp: its folder is none of app' <<<"$out"
# Nothing else: the downward includes of the parts and the tests' are not named.
[ "$(grep -c ' within app$' <<<"$out")" -eq 4 ]
echo ok
