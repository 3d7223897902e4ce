# A private X server for a test, sourced by the scripts that need one.
#
# The server picks a free display number itself (-displayfd) and reports it once it listens,
# so servers started side by side never race for a number the way xvfb-run -a's look at the
# lock files can. -noreset keeps it from resetting, and briefly refusing clients, each time
# its last client leaves, as programs and xdotool calls come and go.

# Starts Xvfb with the given screen (WxHxD) and points DISPLAY at it once a client is
# answered; with XVFB_DPI set, the screen has that many dots per inch. The server's log goes to
# DIR/xvfb.log, its number to DIR/display-number, and it
# lives for at most LIFETIME seconds even if its starter is killed. Sets DISPLAY_PID; on
# failure prints the log and returns 1.
# start_private_display DIR SCREEN LIFETIME PATIENCE(tenths of a second)
start_private_display() {
    local dir=$1 screen=$2 lifetime=$3 patience=$4
    local fd_file="$dir/display-number" i
    : >"$fd_file"
    timeout -k 5 "$lifetime" Xvfb -displayfd 3 -noreset -screen 0 "$screen" ${XVFB_DPI:+-dpi "$XVFB_DPI"} -nolisten tcp \
        3>"$fd_file" 2>"$dir/xvfb.log" &
    DISPLAY_PID=$!
    for ((i = 0; i < patience; ++i)); do
        # The server writes its number and a line end once it listens for clients.
        if grep -q '^[0-9][0-9]*$' "$fd_file" 2>/dev/null; then
            export DISPLAY=":$(head -n 1 "$fd_file")"
            if xdotool getdisplaygeometry >/dev/null 2>&1; then
                return 0
            fi
        fi
        kill -0 "$DISPLAY_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "the X server did not start; its log:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
}
