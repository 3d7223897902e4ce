#!/usr/bin/env python3
"""Checks that no function of src/ runs over a number of lines (60 by default).

A function runs from the line where its declaration starts (its template line, if any) to the
line of its closing brace, lambdas and local classes within it included. The scan reads the
sources as text, with comments, string and character literals and preprocessor lines blanked
out; it counts braces, so that a brace at namespace or class scope opens a function body when
what stands before it since the last declaration ends in a parameter list (with qualifiers, a
trailing return type or a constructor's initialisers after it), and a namespace, a class or an
initialiser otherwise. Prints each function that is too long as FILE:LINE: NAME runs N lines,
and exits 1 if any is.

Usage: scripts/check-function-length.py [--max N] [root]   (default: the clone this script is in)
"""

import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
SCOPE_WORDS = re.compile(r"^(template\s*<.*>\s*)?(inline\s+)?(namespace|class|struct|union|enum|extern)\b", re.S)
# After a parameter list: cv and reference qualifiers, noexcept, override, final, a trailing
# return type.
AFTER_PARAMETERS = re.compile(
    r"\)\s*((const|volatile|override|final|mutable|&&|&|noexcept\s*(\([^()]*\))?)\s*)*"
    r"(->\s*[\w:<>,\s*&()]+)?$"
)
# A lambda's introducer and parameters, at namespace scope.
LAMBDA = re.compile(r"\]\s*(\([^()]*\))?\s*(mutable\s*)?$")
# A constructor's initialisers start after its parameter list.
INITIALISERS = re.compile(r"\)\s*(noexcept\s*)?:[^:]")


def blank(text):
    """The text with comments, literals and preprocessor lines replaced by spaces, line breaks kept."""
    out = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i):
            match = re.match(r'R"([^(\s]*)\(', text[i:])
            if not match:
                out.append(c)
                i += 1
                continue
            close = ")" + match.group(1) + '"'
            end = text.find(close, i + match.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2 : end]))
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            # A literal (a ' after a digit or letter is a digit separator).
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def function_name(header):
    """The name before the parameter list of a function's declaration."""
    depth = 0
    for k in range(len(header) - 1, -1, -1):
        ch = header[k]
        if ch == ")":
            depth += 1
        elif ch == "(":
            depth -= 1
            if depth == 0:
                # The outermost parameter list that follows a name.
                match = re.search(r"((operator\s*\S+?)|[~\w:]+)\s*$", header[:k])
                if match and not match.group(0).strip() in ("if", "for", "while", "switch"):
                    return match.group(0).strip()
    return header.strip().split("(")[0].split()[-1] if header.strip() else "?"


def functions(text):
    """(name, first line, last line) of every function body in text, blanked by blank()."""
    found = []
    # Each open brace: its kind ("scope", "body", "other") and, for a body, its name and first line.
    stack = []
    header_start = 0
    initialisers = None
    i = 0
    n = len(text)
    line = 1
    line_of = []
    # Line numbers by offset, computed once.
    for ch in text:
        line_of.append(line)
        if ch == "\n":
            line += 1
    in_scope = lambda: all(kind == "scope" for kind, _, _ in stack)
    while i < n:
        c = text[i]
        if c not in "{};":
            i += 1
            continue
        if not in_scope():
            # Within a body or an initialiser only the matching brace counts.
            if c == "{":
                stack.append(("other", None, None))
            elif c == "}":
                kind, name, first = stack.pop()
                if kind == "body":
                    found.append((name, first, line_of[i]))
                if in_scope():
                    header_start = i + 1
            i += 1
            continue
        header = text[header_start:i]
        stripped = header.strip()
        if c == ";":
            header_start = i + 1
            initialisers = None
        elif c == "}":
            if stack:
                stack.pop()
            header_start = i + 1
            initialisers = None
        elif initialisers is not None:
            # Within a constructor's initialisers: a brace after a name initialises a member, one
            # after a closing bracket opens the body.
            before = text[:i].rstrip()
            if before.endswith(")") or before.endswith("}"):
                name, first = initialisers
                stack.append(("body", name, first))
                initialisers = None
            else:
                stack.append(("other", None, None))
        elif SCOPE_WORDS.match(stripped) and "(" not in stripped.split("{")[0].split("=")[0]:
            stack.append(("scope", None, None))
            header_start = i + 1
        elif stripped and INITIALISERS.search(stripped):
            first_offset = header_start + (len(header) - len(header.lstrip()))
            name = function_name(stripped[: INITIALISERS.search(stripped).start() + 1])
            if stripped.endswith(")"):
                # The last initialiser is in brackets: this brace opens the body.
                stack.append(("body", name, line_of[first_offset]))
            else:
                initialisers = (name, line_of[first_offset])
                stack.append(("other", None, None))
        elif stripped and (AFTER_PARAMETERS.search(stripped) or LAMBDA.search(stripped)):
            first_offset = header_start + (len(header) - len(header.lstrip()))
            stack.append(("body", function_name(stripped), line_of[first_offset]))
        else:
            stack.append(("other", None, None))
        i += 1
    return found


def main(argv):
    limit = 60
    args = argv[1:]
    if len(args) >= 2 and args[0] == "--max":
        limit = int(args[1])
        args = args[2:]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = os.path.join(root, "src")
    bad = []
    longest = (0, "", 0, "")
    for folder, _, names in sorted(os.walk(src)):
        for name in sorted(names):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = blank(f.read())
            for function, first, last in functions(text):
                length = last - first + 1
                if length > longest[0]:
                    longest = (length, rel, first, function)
                if length > limit:
                    bad.append(f"{rel}:{first}: {function} runs {length} lines")
    for line in bad:
        print(line)
    if bad:
        print(f"Functions in src/ run at most {limit} lines: split the ones above into named steps")
        return 1
    print(f"Functions: none in src/ over {limit} lines (the longest, {longest[3]} in {longest[1]}:{longest[2]}, runs {longest[0]})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
