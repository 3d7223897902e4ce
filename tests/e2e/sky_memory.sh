#!/usr/bin/env bash
# A large sky costs memory in proportion to its picture and its texture. The program loads a
# 4097 x 4097 sky painted by ImageMagick, whose texture rounds up to 8192 x 8192, and its peak
# resident memory (VmHWM) above that of a start with the build's own 1024 x 1024 sky must stay
# within twice the picture plus the texture as the driver holds it (4 bytes a texel: Mesa keeps
# an RGB texture with a fourth, unused byte). A grown 8192 x 8192 copy of the picture and a
# scaled copy of it beside the driver's texture would take 200 MB more.
source "$(dirname "$0")/lib.sh"

side=4097
texture_side=8192
picture_bytes=$((side * side * 3))
texture_bytes=$((texture_side * texture_side * 4))

# Sets PEAK to the program's peak resident memory in kB, read once its window shows (the sky is
# loaded before that), then ends it with q.
# peak_memory DIR
peak_memory() {
    local pid
    start_program "$1"
    find_window
    pid=$(program_pid)
    PEAK=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    quit_with_q
}

start_display

convert -size "${side}x${side}" gradient:skyblue-white -type TrueColor "bmp3:$E2E_TMP/large.bmp" ||
    fail "ImageMagick could not paint the sky"

peak_memory "$(make_workdir default-sky)"
base=$PEAK
peak_memory "$(SKY="$E2E_TMP/large.bmp" make_workdir large-sky)"
large=$PEAK
grep -q "Rounding size to $texture_side x $texture_side" "$RUN_DIR/stderr.txt" ||
    fail "the large sky was not rounded to $texture_side x $texture_side"

added=$(((large - base) * 1024))
limit=$((2 * picture_bytes + texture_bytes))
# AddressSanitizer keeps a shadow byte for every eight bytes of memory in use.
if [ "${NIMBREL_SANITIZED:-0}" = 1 ]; then
    limit=$((limit * 9 / 8))
fi
echo "peak with the default sky: $((base / 1024)) MB, with the ${side} x ${side} sky: $((large / 1024)) MB"
echo "added: $((added / 1048576)) MB; picture $((picture_bytes / 1048576)) MB, texture $((texture_bytes / 1048576)) MB, limit $((limit / 1048576)) MB"
[ "$added" -le "$limit" ] || fail "the large sky added $added bytes at its peak, more than $limit"
echo "ok   the large sky's peak stays within twice the picture plus the texture"
