#!/usr/bin/env bash
# Checks that includes run only downwards through the layers
#   math -> base -> draw -> image -> scene -> sim -> app
# A file in src/<layer>/ (or in tests/<layer>/) may include headers of its own layer and of the
# layers below it. Test folders that are not a layer (soak, e2e) sit on top with app, and any
# test may include tests/support/. Prints each include that points upwards and exits 1 if any does.
# Usage: scripts/check-layers.sh [root]   (default: the clone this script is in)
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers=(math base draw image scene sim app)

rank() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

top=$(( ${#layers[@]} - 1 ))
bad=0
while IFS= read -r file; do
    rel=${file#"$root"/}
    folder=$(cut -d/ -f2 <<<"$rel")
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        # A test folder that is not a layer (support, soak, e2e): it may use every layer.
        own=$top
    fi
    while IFS= read -r line; do
        number=${line%%:*}
        header=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
        target=${header%%/*}
        [ "$target" = "$header" ] && continue  # a header beside the file, in its own folder
        [ "$target" = support ] && [ "${rel%%/*}" = tests ] && continue
        other=$(rank "$target")
        [ "$other" -lt 0 ] && continue
        if [ "$other" -gt "$own" ]; then
            echo "$rel:$number: includes \"$header\": $target is above ${layers[$own]}"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(find "$root/src" "$root/tests" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$bad" -ne 0 ]; then
    echo "Includes must only point down the layers: ${layers[*]}"
    exit 1
fi
echo "Layers: every include points down (${layers[*]})"
