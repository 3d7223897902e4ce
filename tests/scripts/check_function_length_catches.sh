#!/usr/bin/env bash
# The function-length check must name the file, the line, the function and its length of every
# function over the limit (a free function, a member defined in its class, a constructor with
# braced initialisers, a function made long by a lambda in it), and pass functions at the limit,
# long initialisers that are no function, and braces in comments and literals.
# Usage: check_function_length_catches.sh CHECK-SCRIPT
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/sim" "$tree/src/app/ui"

# Prints N lines of statements.
statements() {
    local k
    for ((k = 0; k < $1; ++k)); do
        echo "    total += $k;"
    done
}

# Within the limit: 60 lines from the signature to the closing brace, braces in a comment, a
# string and a character literal that match nothing, and a table of 100 lines that is no function.
{
    echo '#include "sim/Short.h"'
    echo 'namespace {'
    echo 'const int TABLE[] = {'
    for ((k = 0; k < 100; ++k)); do echo "    $k,"; done
    echo '};'
    echo '} // namespace'
    echo 'int atTheLimit(int total) {'
    echo '    // an opening brace { in a comment'
    echo '    const char* text = "{{ in a string";'
    echo "    const char brace = '{';"
    statements 54
    echo '    return total + text[0] + brace;'
    echo '}'
} >"$tree/src/sim/Short.cpp"
python3 "$check" "$tree" >/dev/null

# Over it: a free function of 61 lines with its signature on two lines.
{
    echo 'int'
    echo 'overTheLimit(int total) {'
    statements 57
    echo '    return total;'
    echo '}'
} >"$tree/src/sim/Long.cpp"
# A member defined in its class, a constructor with braced initialisers, each 61 lines, and a
# function that a lambda in it makes 61 lines long.
{
    echo '#pragma once'
    echo 'struct Panel {'
    echo '    int total = 0;'
    echo '    int width;'
    echo '    void grow() {'
    statements 59
    echo '    }'
    echo '    Panel(int w) : width{w},'
    echo '                   total{0} {'
    statements 58
    echo '    }'
    echo '};'
    echo 'inline int withLambda(int total) {'
    echo '    const auto add = [&](int k) {'
    statements 56
    echo '    };'
    echo '    return add(total);'
    echo '}'
} >"$tree/src/app/ui/Panel.h"
if out=$(python3 "$check" "$tree"); then
    echo "functions over the limit were not caught"
    exit 1
fi
expected=$(printf '%s\n' \
    'src/app/ui/Panel.h:5: grow runs 61 lines' \
    'src/app/ui/Panel.h:66: Panel runs 61 lines' \
    'src/app/ui/Panel.h:128: withLambda runs 61 lines' \
    'src/sim/Long.cpp:1: overTheLimit runs 61 lines')
found=$(grep ' runs ' <<<"$out")
if [ "$found" != "$expected" ]; then
    echo "expected:"
    echo "$expected"
    echo "found:"
    echo "$out"
    exit 1
fi
# A higher limit lets them pass.
python3 "$check" --max 61 "$tree" >/dev/null
echo ok
