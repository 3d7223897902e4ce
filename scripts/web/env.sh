# Sourced by the web build's scripts: Debian's emscripten finds the JavaScript parser it runs
# (acorn) only among Debian's node modules, and writes its own cache beside the build rather than
# into the frozen one under /usr/share/emscripten.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Node 20's fetch makes the wasm loader of a program run under node fetch a file: URL, which fails.
nimbrel_node() { node --no-experimental-fetch "$@"; }
