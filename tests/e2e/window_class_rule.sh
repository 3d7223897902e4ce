#!/usr/bin/env bash
# A window manager takes the window on with its class: an openbox rule for the class Nimbrel
# (placed at 333, 222, without a frame) applies to the window from the start, as task bars and
# window rules need, although GLUT maps the window before the program can name its class.
source "$(dirname "$0")/lib.sh"

start_display
cat >"$E2E_TMP/rc.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="Nimbrel">
      <decor>no</decor>
      <position force="yes"><x>333</x><y>222</y></position>
    </application>
  </applications>
</openbox_config>
RC
start_window_manager "$E2E_TMP/rc.xml"
start_program "$(make_workdir run)"
find_window

# The window's place inside its border of a pixel or two, and whether that is where the rule puts it.
place() {
    { xwininfo -id "$WID" 2>/dev/null || true; } |
        awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'
}
at_rule_place() { awk -F, '{ exit !($1 >= 333 && $1 <= 335 && $2 >= 222 && $2 <= 224) }' <<<"$1"; }

for ((i = 0; i < E2E_PATIENCE; ++i)); do
    at_rule_place "$(place)" && break
    sleep 0.1
done
at_rule_place "$(place)" || fail "the rule for the class Nimbrel did not apply: the window is at $(place)"
echo "ok   openbox's rule for the class Nimbrel placed the window at 333, 222 without a frame"
quit_with_q
