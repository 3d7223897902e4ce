#!/usr/bin/env bash
# Installs what the browser build and its tests need: the Debian packages of the web list
# (scripts/install-deps.sh), then playwright-core from npm at the version and checksum that
# tools/web/package-lock.json pins (npm ci), unless that very version is installed already.
# Usage: scripts/web/install-deps.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/scripts/install-deps.sh" web
tools=$root/tools/web
wanted=$(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' "$tools/package.json")
installed=$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "$tools/node_modules/playwright-core/package.json" 2>/dev/null || true)
if [ "$installed" != "$wanted" ]; then
    echo "Installing playwright-core $wanted from npm (tools/web/package-lock.json)"
    (cd "$tools" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
