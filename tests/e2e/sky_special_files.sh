#!/usr/bin/env bash
# A sky image that is not a regular file: a FIFO with no writer, a folder, a device reached by a
# link, a socket. Start-up stops at once with status 1 and says what the name is, as it does for a
# missing sky image; nothing is read from the name, so the FIFO cannot hang the program.
source "$(dirname "$0")/lib.sh"

sky=Resources/skybox-clouds.bmp

# special_case NAME KIND MAKE-COMMAND; MAKE-COMMAND makes the sky image's path in the folder.
special_case() {
    local name=$1 kind=$2 make=$3 dir expected
    echo "== $name"
    dir=$(NO_SKY=1 make_workdir "$name")
    (cd "$dir" && eval "$make") || fail "$name: could not make the special file"
    run_program "$dir"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$name: exit status $EXIT_STATUS, expected 1"
    expected="File: $sky"$'\n'"Error: Cannot open file: it is $kind, not a regular file"$'\n'
    expected+="File $sky cannot be read or illegal format"$'\n'
    expect_file "$name: standard error" "$dir/stderr.txt" "$expected"
}

start_display

special_case fifo-without-writer "a FIFO (named pipe)" "mkfifo $sky"
special_case directory "a directory" "mkdir $sky"
special_case link-to-dev-zero "a character device" "ln -s /dev/zero $sky"
special_case socket "a socket" \
    "python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' $sky"
