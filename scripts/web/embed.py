#!/usr/bin/env python3
"""Writes the script that a page opened from a file (file://) loads with a <script> tag in place of
the fetches it may not make: the program's wasm and the default data files, each gzipped and in
base64, by the name the page fetches it under when served.

Usage: scripts/web/embed.py OUT.js DIST_DIR NAME...   (each NAME relative to DIST_DIR)
"""
import base64
import gzip
import json
import os
import sys


def main():
    out, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    lines = [
        '// Written by scripts/web/build.sh: the files the page fetches when served, for the page',
        '// opened from a file, which may fetch nothing. Each is gzipped, then in base64.',
        'window.nimbrelEmbedded = {',
    ]
    for name in names:
        with open(os.path.join(folder, name), 'rb') as f:
            packed = gzip.compress(f.read(), compresslevel=9, mtime=0)
        lines.append('  %s: "%s",' % (json.dumps(name), base64.b64encode(packed).decode('ascii')))
    lines.append('};')
    with open(out, 'w', encoding='ascii') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
