#!/usr/bin/env bash
# Runs a Windows program under wine in a wine prefix of its own, made on first use.
# Usage: scripts/windows/wine.sh PREFIX PROGRAM [ARGUMENT ...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 PREFIX PROGRAM [ARGUMENT ...]" >&2; exit 2; }
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# No desktop entries or file associations for the programs run here, and no offer to install
# Mono or Gecko into the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Parallel build steps share the prefix: the first makes it, the others wait for it.
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1 || true
        wineserver --wait 2>/dev/null || true
    ) 9>"$WINEPREFIX.lock"
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wine: could not make the prefix $WINEPREFIX" >&2; exit 1; }
fi
exec wine "$@"
