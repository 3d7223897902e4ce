# Which processes a test script may still signal, sourced by the scripts that start programs.
#
# A process that has ended is reaped by the shell at once, and its number is then free for any
# new process on the machine: with many tests side by side the numbers come round within a
# minute (pid_max is 32768). A number kept from earlier may so belong to another test's process
# by the time a script cleans up, and a kill would end that one.

# Reads the state and the parent of process PID into CHILD_STATE and CHILD_PARENT, from /proc
# with the shell's own read, so that checking often starts no process; false without one.
read_process() {
    local stat rest
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    # The state and the parent follow the name, which is in parentheses and may hold blanks.
    stat=${stat##*) }
    read -r CHILD_STATE CHILD_PARENT rest <<<"$stat"
}

# True while PID is a process that the script started: its shell's child, or a child's child and
# so on (a program run under timeout or strace), running or ended and not yet reaped. The same in
# the script's subshells, whose $$ is still the script's. Leaves PID's own state in OWN_STATE.
# own_process PID
own_process() {
    local pid=$1 depth
    OWN_STATE=""
    for ((depth = 0; depth < 8; ++depth)); do
        read_process "$pid" || return 1
        [ -n "$OWN_STATE" ] || OWN_STATE=$CHILD_STATE
        [ "$CHILD_PARENT" = "$$" ] && return 0
        [ "$CHILD_PARENT" -gt 1 ] || return 1
        pid=$CHILD_PARENT
    done
    return 1
}

# True while PID is a process that the script started and that has not ended.
# running_process PID
running_process() {
    own_process "$1" && [ "$OWN_STATE" != Z ]
}

# Sends SIGTERM to each PID that is still a process the script started, then waits for those
# that are its shell's children.
# end_own_processes PID...
end_own_processes() {
    local pid
    local own=()
    for pid in "$@"; do
        if own_process "$pid"; then
            own+=("$pid")
            kill "$pid" 2>/dev/null || true
        fi
    done
    for pid in "${own[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
