#!/usr/bin/env python3
"""Writes the seed corpora of the fuzzers into fuzz/corpus/<target>/: a few valid inputs and the
hostile cases known for each reader. Run it after changing a case; the files are kept in the
repository, and regression inputs found by fuzzing are added beside them by hand."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- BMP -------------------------------------------------------------------------------------

def bmp_header(width, height, bits=24, compression=0, info_size=40, magic=b"BM", data_len=None):
    row = ((3 * (width & 0xFFFFFFFF) + 3) // 4) * 4 if bits == 24 else 0
    image = row * (height & 0xFFFFFFFF) if data_len is None else data_len
    return (magic + struct.pack("<IHHI", (54 + image) & 0xFFFFFFFF, 0, 0, 54)
            + struct.pack("<IIIHHIIIIII", info_size, width & 0xFFFFFFFF, height & 0xFFFFFFFF, 1, bits,
                          compression, image & 0xFFFFFFFF, 2925, 2925, 0, 0))


def bmp_pixels(width, height):
    pad = ((3 * width + 3) // 4) * 4 - 3 * width
    out = bytearray()
    for r in range(height):
        for c in range(width):
            out += bytes(((16 * c) & 0xFF, (16 * r) & 0xFF, (c * r + 7) & 0xFF))
        out += bytes(pad)
    return bytes(out)


def bmp(width, height, **kw):
    return bmp_header(width, height, **kw) + bmp_pixels(width, height)


for w, h in [(1, 1), (2, 2), (3, 2), (4, 1), (5, 3), (17, 9), (8, 8)]:
    put("bmp", f"valid-{w}x{h}.bmp", bmp(w, h))
put("bmp", "compressed-rle8.bmp", bmp(3, 2, compression=1))
put("bmp", "compressed-bitfields.bmp", bmp(3, 2, compression=3))
put("bmp", "info-header-124-offset-54.bmp", bmp(3, 2, info_size=124))


def bmp_layout(width, height, info_size=40, gap=0, top_down=False, offset=None):
    """A valid file whose rows start after an information header of info_size bytes and gap more
    (a palette); top_down stores the rows top first with a negative height."""
    rows = bmp_pixels(width, height)
    start = 14 + info_size + gap
    head = b"BM" + struct.pack("<IHHI", start + len(rows), 0, 0, start if offset is None else offset)
    if info_size == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, 24)
    else:
        info = struct.pack("<IiiHHIIIIII", info_size, width, -height if top_down else height, 1, 24, 0,
                           len(rows), 2835, 2835, gap // 4, 0) + bytes(info_size - 40)
    return head + info + b"\x5a" * gap + rows


put("bmp", "valid-info-header-124-offset-138.bmp", bmp_layout(5, 3, info_size=124))
put("bmp", "valid-info-header-108.bmp", bmp_layout(3, 2, info_size=108))
put("bmp", "valid-palette-16.bmp", bmp_layout(3, 2, gap=64))
put("bmp", "valid-top-down-5x3.bmp", bmp_layout(5, 3, top_down=True))
put("bmp", "valid-top-down-124.bmp", bmp_layout(7, 2, info_size=124, top_down=True))
put("bmp", "valid-os2-12.bmp", bmp_layout(5, 3, info_size=12))
put("bmp", "valid-offset-zero.bmp", bmp_layout(3, 2, offset=0))
put("bmp", "valid-not-power-of-two-3x5.bmp", bmp(3, 5))
put("bmp", "offset-past-end.bmp", bmp_layout(3, 2, offset=100000))
put("bmp", "info-header-20.bmp", bmp(3, 2, info_size=20))
put("bmp", "bad-magic-MB.bmp", bmp(2, 2, magic=b"MB"))
put("bmp", "bad-32-bits.bmp", bmp_header(2, 2, bits=32) + bytes(16))
put("bmp", "bad-8-bits.bmp", bmp_header(2, 2, bits=8) + bytes(8))
put("bmp", "empty.bmp", b"")
put("bmp", "magic-only.bmp", b"BM")
put("bmp", "truncated-header.bmp", bmp_header(2, 2)[:30])
put("bmp", "truncated-pixels.bmp", bmp(5, 3)[:60])
put("bmp", "header-only-4x4.bmp", bmp_header(4, 4))
put("bmp", "zero-width.bmp", bmp_header(0, 4) + bytes(16))
put("bmp", "zero-height.bmp", bmp_header(4, 0) + bytes(16))
put("bmp", "zero-both.bmp", bmp_header(0, 0))
put("bmp", "negative-height-top-down.bmp", bmp_header(2, -2) + bmp_pixels(2, 2))
put("bmp", "negative-width.bmp", bmp_header(-2, 2) + bmp_pixels(2, 2))
put("bmp", "huge-width.bmp", bmp_header(0x7FFFFFFF, 1) + bmp_pixels(4, 1))
put("bmp", "huge-height.bmp", bmp_header(1, 0x7FFFFFFF) + bmp_pixels(1, 4))
put("bmp", "huge-both.bmp", bmp_header(0x10000, 0x10000) + bmp_pixels(4, 1))
put("bmp", "width-rounds-past-int.bmp", bmp_header(0x40000001, 1) + bmp_pixels(4, 1))
put("bmp", "width-rounds-to-zero.bmp", bmp_header(0x80000001, 1) + bmp_pixels(4, 1))
# 3 * W wraps a 32-bit row size to 2 bytes.
put("bmp", "row-size-overflow.bmp", bmp_header(0x55555556, 1) + bmp_pixels(4, 1))
put("bmp", "row-size-overflow-tall.bmp", bmp_header(0x55555556, 3) + bmp_pixels(4, 3))
put("bmp", "rows-times-columns-overflow.bmp", bmp_header(46341, 46341) + bmp_pixels(4, 1))

# --- PPM -------------------------------------------------------------------------------------

put("ppm", "valid-red-green.ppm", "P3\n# two pixels\n2 1\n255\n255 0 0 0 255 0\n")
put("ppm", "valid-3x2-spread.ppm", "P3\n#c\n3\n2 255\n1 2 3\n4 5 6 7 8 9\n10 11 12 13 14 15 16 17 18\n")
put("ppm", "valid-samples-wrap.ppm", "P3\n# 256 and 300 keep their low bits\n1 1\n255\n256 300 -1\n")
put("ppm", "valid-max-15.ppm", "P3\n# not scaled\n2 1\n15\n15 15 15 0 7 15\n")
put("ppm", "valid-signs-and-junk.ppm", "P3\n#\n2 1\n255\n+12 -5 12abc abc 0x1F 9\n")
put("ppm", "no-comment-line.ppm", "P3\n2 1\n255\n255 0 0 0 255 0\n")
put("ppm", "long-magic-line.ppm", "P3" + "x" * 1000 + "\n#\n1 1\n255\n1 2 3\n")
put("ppm", "long-comment-256.ppm", "P3\n#" + "c" * 255 + "\n1 1\n255\n1 2 3\n")
put("ppm", "long-comment-300.ppm", "P3\n#" + "c" * 300 + "\n1 1\n255\n1 2 3\n")
put("ppm", "long-sample-word.ppm", "P3\n#\n1 1\n255\n1234567890123 255 7\n")
put("ppm", "very-long-sample-word.ppm", "P3\n#\n1 1\n255\n" + "9" * 200 + " " + "-" * 50 + " 3\n")
put("ppm", "missing-width.ppm", "P3\n#\n")
put("ppm", "unreadable-width.ppm", "P3\n#\nabc 2\n255\n1 2 3\n")
put("ppm", "missing-max.ppm", "P3\n#\n2 1\n")
put("ppm", "zero-width.ppm", "P3\n#\n0 5\n255\n")
put("ppm", "zero-height.ppm", "P3\n#\n5 0\n255\n")
put("ppm", "negative-width.ppm", "P3\n#\n-2 1\n255\n1 2 3 4 5 6\n")
put("ppm", "negative-both.ppm", "P3\n#\n-2 -3\n255\n1 2 3 4 5 6\n")
put("ppm", "huge-size.ppm", "P3\n#\n100000 100000\n255\n1 2 3\n")
put("ppm", "size-product-wraps-to-zero.ppm", "P3\n#\n65536 65536\n255\n1 2 3\n")
put("ppm", "size-product-overflows-int.ppm", "P3\n#\n46341 46341\n255\n1 2 3\n")
put("ppm", "times-three-overflows-int.ppm", "P3\n#\n37838 37838\n255\n1 2 3\n")
put("ppm", "width-past-int.ppm", "P3\n#\n99999999999 1\n255\n1 2 3\n")
put("ppm", "fewer-samples.ppm", "P3\n#\n4 4\n255\n1 2 3 4 5\n")
put("ppm", "empty.ppm", "")
put("ppm", "magic-only.ppm", "P3")
put("ppm", "valid-raw-P6.ppm", b"P6\n#\n2 1\n255\n\xff\x00\x00\x00\xff\x00")
put("ppm", "valid-raw-16-bit.ppm", b"P6\n2 1\n65535\n\xff\xff\x00\x00\x00\x80\x00\x81\x7f\xff\x80\x00")
put("ppm", "valid-raw-max-1000.ppm", b"P6\n1 1\n1000\n\x03\xe8\x00\x02\x01\xf4")
put("ppm", "valid-plain-16-bit.ppm", "P3\n2 1\n65535\n65535 0 128 129 32767 32768\n")
put("ppm", "valid-comments-everywhere.ppm", "P3#a\n# two\n2 # wide\n1#c\n#d\n15\n1 2 3 # in the raster\n4 5 6\n")
put("ppm", "valid-one-line.ppm", "P3 2 1 255 1 2 3 4 5 6")
put("ppm", "valid-crlf.ppm", "P3\r\n# dos\r\n1 1\r\n255\r\n4 5 6\r\n")
put("ppm", "raw-short.ppm", b"P6\n2 1\n255\n\x01\x02\x03\x04\x05")
put("ppm", "raw-16-bit-above-max.ppm", b"P6\n1 1\n1000\n\x03\xe9\x00\x00\x00\x00")
put("ppm", "plain-above-max.ppm", "P3\n1 1\n15\n16 0 0\n")
put("ppm", "max-zero.ppm", "P3\n1 1\n0\n0 0 0\n")
put("ppm", "max-65536.ppm", "P6\n1 1\n65536\n\x00\x00\x00\x00\x00\x00")
put("ppm", "grey-P5.ppm", b"P5\n1 1\n255\n\x07")

# --- objects file ----------------------------------------------------------------------------

put("objects", "valid-two-spheres.txt",
    "2\nSPHERE 0 0 0 300 200 0 1 0 0\nSPHERE 45 -1000 1000 150 100 0 0 0.5 1\n")
put("objects", "valid-one-line.txt", "3 SPHERE 0 1 2 3 4 5 0.1 0.2 0.3 SPHERE 10 -5 -5 60 40 1 1 1 1 "
    "SPHERE 0 2500 2500 0 1e-3 0 0 0 0")
put("objects", "count-zero.txt", "0\nSPHERE 0 0 0 0 1 1 1 1 1\n")
put("objects", "count-negative.txt", "-3\n")
put("objects", "extra-records-ignored.txt", "1\nSPHERE 0 0 0 0 1 1 1 1 1\nCONE 0 0 0 0 1 1 1 1 1\nbogus\n")
put("objects", "fewer-records.txt", "3\nSPHERE 0 0 0 0 1 1 1 1 1\n")
put("objects", "huge-count.txt", "2147483647\nSPHERE 0 0 0 0 1 1 1 1 1\n")
put("objects", "count-past-int.txt", "99999999999\nSPHERE 0 0 0 0 1 1 1 1 1\n")
put("objects", "count-unreadable.txt", "two\nSPHERE 0 0 0 0 1 1 1 1 1\n")
put("objects", "empty.txt", "")
put("objects", "lower-case-sphere.txt", "1\nsphere 0 0 0 0 1 1 1 1 1\n")
put("objects", "cone.txt", "1\nCONE 0 0 0 0 1 1 1 1 1\n")
put("objects", "cylinder.txt", "1\nCYLINDER 0 0 0 0 1 1 1 1 1\n")
put("objects", "point.txt", "1\nPOINT 0 0 0 0 1 1 1 1 1\n")
put("objects", "cube.txt", "1\nCUBE 0 0 0 0 1 1 1 1 1\n")
put("objects", "missing-numbers.txt", "2\nSPHERE 0 0 x 0 1 1 1 1 1\nSPHERE 0 0 0 0 1 1 1 1 1\n")
put("objects", "truncated-record.txt", "1\nSPHERE 0 0 0\n")
put("objects", "nan-and-inf.txt", "2\nSPHERE nan 0 0 0 inf 1 1 1 1\nSPHERE 0 -inf 0 0 1 1 nan 1 1\n")
put("objects", "out-of-range-numbers.txt", "1\nSPHERE 1e400 0 0 0 1e-400 1 1e40 1 1\n")
put("objects", "negative-radius.txt", "1\nSPHERE 0 0 0 0 -50 1 1 1 1\n")
put("objects", "long-shape-word.txt", "1\n" + "S" * 5000 + " 0 0 0 0 1 1 1 1 1\n")
put("objects", "byte-order-mark.txt", b"\xef\xbb\xbf2\r\nSPHERE 0 0 0 0 1 1 1 1 1\r\nSPHERE 0 9 9 0 1 1 1 1 1\r\n")
put("objects", "byte-order-mark-only.txt", b"\xef\xbb\xbf")
put("objects", "byte-order-mark-broken.txt", b"\xef\xbb1 SPHERE 0 0 0 0 1 1 1 1 1")
put("objects", "long-number.txt", "1\nSPHERE 0 0 0 0 " + "1" * 200000 + " 1 1 1 1\n")
put("objects", "token-at-the-limit.txt", "1\nSPHERE 0 0 0 0 " + "0" * 63 + "1 1 1 1 1\n")
put("objects", "hexadecimal.txt", "0x1\nSPHERE 0x10 0 0 0 0x1p4 1 0X1 1 1\n")
put("objects", "hexadecimal-number.txt", "1\nSPHERE 0 0x10 0 0 1 1 1 1 1\n")
put("objects", "blanks-only.txt", " \t\r\n\v\f ")
put("objects", "radius-zero.txt", "1\nSPHERE 0 0 0 0 0 1 1 1 1\n")

# --- command line (arguments separated by NUL bytes) -----------------------------------------

put("args", "objects-then-version.args", b"-o\0my objects.txt\0-v1")
put("args", "versions-last-wins.args", b"-v1\0-v2")
put("args", "o-takes-option.args", b"-o\0-v1")
put("args", "o-last.args", b"-v2\0-o")
put("args", "o-alone.args", b"-o")
put("args", "look-alikes.args", b"-v4\0-V1\0-v\0-o2\0--o\0-v3 ")
put("args", "empty-arguments.args", b"\0\0")
put("args", "long-argument.args", b"-o\0" + b"p" * 4096 + b"\0" + b"-" * 4096)

# --- session recordings ----------------------------------------------------------------------

import zlib  # noqa: E402

SESSION_MAGIC = b"NIMBREC\n"


def session_block(payload):
    head = struct.pack("<I", len(payload))
    return head + struct.pack("<I", zlib.crc32(head)) + payload + struct.pack("<I", zlib.crc32(payload))


def session_text(text):
    return struct.pack("<I", len(text)) + text


def session_header(version=1, mode=3, width=320, height=240, program=b"1.0.0"):
    stamp = session_text(b"Resources/objects.txt") + struct.pack("<QI", 513, 0x12345678)
    sky = session_text(b"Resources/skybox-clouds.bmp") + struct.pack("<QI", 3145782, 0x9ABCDEF0)
    return (struct.pack("<I", version) + session_text(program) + struct.pack("<III", mode, width, height)
            + stamp + sky)


def step(seconds):
    return b"S" + struct.pack("<d", seconds)


def checksum(value):
    return b"C" + struct.pack("<I", value)


def end(frames):
    return b"E" + struct.pack("<Q", frames)


def event(kind, *values):
    return kind + struct.pack(f"<{len(values)}i", *values)


def session(*blocks, header=None):
    return SESSION_MAGIC + session_block(session_header() if header is None else header) + b"".join(
        session_block(b) for b in blocks)


frames = (event(b"R", 320, 240) + event(b"K", ord("d"), 5, 6) + step(1 / 60) + checksum(0x01020304)
          + event(b"M", 3, 0, 10, 10) + event(b"V", 12, 14) + event(b"P", 12, 0, 0) + step(0.0166) + checksum(7))
put("session", "valid-two-frames.nrec", session(frames + end(2)))
put("session", "valid-two-blocks.nrec", session(frames, step(0.02) + end(3)))
put("session", "valid-no-frames.nrec", session(end(0)))
put("session", "valid-version-1-mode-1.nrec", session(step(0.1) + end(1), header=session_header(mode=1)))
put("session", "ends-after-header.nrec", session())
put("session", "ends-inside-block.nrec", session(frames + end(2))[:-7])
put("session", "ends-inside-header.nrec", session(end(0))[:20])
damaged = bytearray(session(frames + end(2)))
damaged[70] ^= 0x10
put("session", "damaged-byte.nrec", bytes(damaged))
damaged = bytearray(session(frames + end(2)))
damaged[0] ^= 0x01
put("session", "damaged-magic.nrec", bytes(damaged))
put("session", "format-version-2.nrec", session(end(0), header=session_header(version=2)))
put("session", "mode-4.nrec", session(end(0), header=session_header(mode=4)))
put("session", "window-too-wide.nrec", session(end(0), header=session_header(width=40000)))
put("session", "step-not-a-number.nrec", session(b"S" + b"\x00" * 6 + b"\xf8\x7f" + end(1)))
put("session", "step-negative.nrec", session(step(-0.01) + end(1)))
put("session", "checksum-first.nrec", session(checksum(1) + step(0.01) + end(1)))
put("session", "end-count-wrong.nrec", session(step(0.01) + end(5)))
put("session", "after-the-end.nrec", session(step(0.01) + end(1), step(0.01)))
put("session", "unknown-record.nrec", session(b"Z" + end(0)))
put("session", "huge-block-length.nrec", SESSION_MAGIC + session_block(session_header())
    + struct.pack("<I", 0xFFFFFFF0) + struct.pack("<I", zlib.crc32(struct.pack("<I", 0xFFFFFFF0))))
put("session", "long-text.nrec", session(end(0), header=session_header(program=b"v" * 5000)))
put("session", "empty.nrec", b"")
put("session", "magic-only.nrec", SESSION_MAGIC)
