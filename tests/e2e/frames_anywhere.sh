#!/usr/bin/env bash
# --frames saves the same frames wherever it runs and whatever the window does:
# - on a file system that refuses hard links (vfat, exFAT, many network and FUSE ones: a preloaded
#   link and linkat that fail with EPERM or EXDEV), through a rename that never replaces, and where
#   that is not offered either, through a copy into a name created new; no .part is left;
# - while the window is hidden (unmapped after the first saved frame), as fast as while it shows;
# - a .part that a killed replay left is refused before anything is replayed, as a saved frame is.
source "$(dirname "$0")/lib.sh"

TOOL="python3 $(dirname "$0")/session_file.py"
FIXTURE="$(cd "$(dirname "$0")/fixtures" && pwd)/paused-v1-format2.nrec"
: "${E2E_REFUSE_LINKS:?E2E_REFUSE_LINKS must name the preloaded link refusal}"
[ -f "$E2E_REFUSE_LINKS" ] || fail "$E2E_REFUSE_LINKS is not built"
start_display

# Replays FILE with --frames out in a fresh folder NAME: frames_replay NAME FILE [ARGS...]
frames_replay() {
    local name=$1 file=$2
    shift 2
    REPLAY_DIR=$(make_workdir "$name")
    cp "$file" "$REPLAY_DIR/run.nrec"
    run_program "$REPLAY_DIR" --replay run.nrec --frames out --exit-at-end "$@"
}

# The saved frames of REPLAY_DIR equal those of the folder REFERENCE, byte for byte, and no .part
# is left: same_frames WHAT REFERENCE
same_frames() {
    local what=$1 reference=$2 frame
    [ "$(find "$REPLAY_DIR/out" -name '*.part' | wc -l)" -eq 0 ] || fail "$what: a .part was left"
    [ "$(ls "$REPLAY_DIR/out" | wc -l)" -eq "$(ls "$reference" | wc -l)" ] ||
        fail "$what: $(ls "$REPLAY_DIR/out" | wc -l) frames saved, not $(ls "$reference" | wc -l)"
    for frame in "$reference"/frame-*.png; do
        cmp -s "$frame" "$REPLAY_DIR/out/$(basename "$frame")" || fail "$what: $(basename "$frame") differs"
    done
}

frames_replay reference "$FIXTURE"
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "the reference replay: status $EXIT_STATUS"; }
reference="$REPLAY_DIR/out"
saved=$(ls "$reference" | wc -l)
[ "$saved" -eq "$($TOOL frames-at "$FIXTURE" 60)" ] || fail "the reference replay saved $saved frames"
echo "ok   the reference replay saved $saved frames"

# --- hard links refused -------------------------------------------------------------------------
for case in "EPERM rename" "EXDEV rename" "EPERM copy" "EXDEV copy"; do
    read -r refusal way <<<"$case"
    no_rename=()
    [ "$way" = copy ] && no_rename=(E2E_NO_RENAME_NOREPLACE=1)
    REPLAY_DIR=$(make_workdir "links-$refusal-$way")
    cp "$FIXTURE" "$REPLAY_DIR/run.nrec"
    (cd "$REPLAY_DIR" && exec env LD_PRELOAD="$E2E_REFUSE_LINKS" E2E_LINK_ERRNO="$refusal" "${no_rename[@]}" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" timeout -k 5 "$E2E_LIFETIME" "$NIMBREL" \
        --replay run.nrec --frames out --exit-at-end >stdout.txt 2>stderr.txt) && EXIT_STATUS=0 || EXIT_STATUS=$?
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "links refused with $refusal ($way): status $EXIT_STATUS"; }
    grep -qx "Replayed $($TOOL frames "$FIXTURE") frames" "$REPLAY_DIR/stdout.txt" || fail "links refused with $refusal ($way): not replayed"
    same_frames "links refused with $refusal ($way)" "$reference"
    echo "ok   links refused with $refusal: the $saved frames saved through a $way, the same bytes"
done

# --- a .part left by a killed replay ------------------------------------------------------------
REPLAY_DIR=$(make_workdir part-left)
cp "$FIXTURE" "$REPLAY_DIR/run.nrec"
mkdir "$REPLAY_DIR/out"
echo "cut" >"$REPLAY_DIR/out/frame-000050.png.part"
run_program "$REPLAY_DIR" --replay run.nrec --frames out --exit-at-end
[ "$EXIT_STATUS" -eq 1 ] || fail "a folder with a .part: status $EXIT_STATUS"
grep -qx 'Error: Cannot save the frames: the folder out holds saved frames already (frame-000050.png.part); empty it or name another folder' \
    "$REPLAY_DIR/stderr.txt" || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "a folder with a .part: not refused at once"; }
[ "$(ls "$REPLAY_DIR/out")" = "frame-000050.png.part" ] || fail "a folder with a .part: frames were saved"
[ ! -s "$REPLAY_DIR/stdout.txt" ] || fail "a folder with a .part: the replay started"
echo "ok   a .part left by a killed replay is refused before anything is replayed"

# --- the window hidden --------------------------------------------------------------------------
# 8000 more frames of 1 ms at the paused end: 480 more saved frames, each stepping about 17.
$TOOL pad "$FIXTURE" "$E2E_TMP/padded.nrec" 8000 0.001
start=$(date +%s%N)
frames_replay shown "$E2E_TMP/padded.nrec"
shown_ms=$((($(date +%s%N) - start) / 1000000))
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "the shown replay: status $EXIT_STATUS"; }
shown="$REPLAY_DIR/out"
echo "ok   shown, $(ls "$shown" | wc -l) frames saved in $shown_ms ms"

REPLAY_DIR=$(make_workdir hidden)
cp "$E2E_TMP/padded.nrec" "$REPLAY_DIR/run.nrec"
start=$(date +%s%N)
start_program "$REPLAY_DIR" --replay run.nrec --frames out --exit-at-end
for ((i = 0; i < E2E_PATIENCE; ++i)); do
    [ -e "$REPLAY_DIR/out/frame-000001.png" ] && break
    sleep 0.05
done
find_window_made
xdotool windowunmap "$WID" 2>/dev/null || true
# Shown it takes a few seconds; hidden at 10 ms a recorded frame it took minutes.
wait_exit 300
hidden_ms=$((($(date +%s%N) - start) / 1000000))
[ "$EXIT_STATUS" -eq 0 ] || { cat "$REPLAY_DIR/stderr.txt" >&2; fail "the hidden replay: status $EXIT_STATUS"; }
same_frames "hidden" "$shown"
[ "$hidden_ms" -lt $((2 * shown_ms + 3000)) ] || fail "hidden, the frames took $hidden_ms ms, shown $shown_ms ms"
echo "ok   hidden, the same $(ls "$shown" | wc -l) frames saved in $hidden_ms ms"
