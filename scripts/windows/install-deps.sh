#!/usr/bin/env bash
# Installs the Debian packages that the Windows build and its tests under wine need (the list in
# packages.txt beside this script), only those that are missing.
# Usage: scripts/windows/install-deps.sh [extra-package ...]
set -euo pipefail
exec bash "$(dirname "$0")/../install-deps.sh" windows "$@"
