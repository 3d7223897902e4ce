#!/usr/bin/env python3
"""Reads and alters session files as docs/RECORDING.md describes them, written independently of
the program's reader, for the whole-program tests of recording and replay.

    session_file.py frames FILE                  frames in the file
    session_file.py f12-frame FILE               frames ended before the first F12
    session_file.py block-frame FILE POSITION    the frame a damaged byte at POSITION is reported at
    session_file.py cut FILE OUT                 OUT: FILE cut inside its second-to-last block; prints
                                                 the frames of the whole blocks before the cut
    session_file.py flip-checksum FILE OUT K     OUT: one bit of frame K's checksum flipped, CRCs mended
    session_file.py flip-step FILE OUT K         OUT: bit 40 of frame K's step flipped (a change of
                                                 about 2^-12 of it), CRCs mended
    session_file.py set-version FILE OUT N       OUT: the header names format version N, CRCs mended
    session_file.py set-text FILE OUT FIELD HEX  OUT: the header's text FIELD (program, objects or sky)
                                                 holds the bytes HEX, CRCs mended
    session_file.py strip-checksums FILE OUT     OUT: every checksum record taken out, CRCs mended
    session_file.py insert FILE OUT K N KIND V.. OUT: N events of KIND (K, P, M, V or R) with the
                                                 values V.. before frame K's step, CRCs mended
    session_file.py append FILE OUT N KIND V..   OUT: N events of KIND after the last frame, before the
                                                 closing record, CRCs mended
    session_file.py set-step FILE OUT K SECONDS  OUT: frame K's step set to SECONDS, CRCs mended
    session_file.py pad FILE OUT N SECONDS [B]   OUT: N more frames after the last, each of SECONDS with
                                                 the last frame's checksum (the same state, for a run
                                                 that ends paused in version 1), in new blocks of at
                                                 most B frames (a million), the closing record mended
    session_file.py recorded-time FILE           the sum of the steps, the recorded time in seconds
    session_file.py frames-at FILE RATE          how many frames --frames saves at RATE a second:
                                                 every k from 1 with k / RATE at or before the
                                                 recorded time
    session_file.py frames-before FILE RATE K    how many of them come before frame K's time: every
                                                 k from 1 with k / RATE before the end of frame K
"""

import struct
import sys
import zlib

MAGIC = b"NIMBREC\n"
FIELDS = {b"K": 3, b"P": 3, b"M": 4, b"V": 2, b"R": 2}
GLUT_KEY_F12 = 12


def blocks(data):
    """(offset, payload) of each whole block after the magic; the header is the first."""
    assert data[:8] == MAGIC, "not a session file"
    out, at = [], 8
    while at + 8 <= len(data):
        length, head_crc = struct.unpack_from("<II", data, at)
        assert head_crc == zlib.crc32(data[at:at + 4]), f"block length at {at} damaged"
        end = at + 8 + length + 4
        if end > len(data):
            break
        payload = data[at + 8:at + 8 + length]
        assert struct.unpack_from("<I", data, end - 4)[0] == zlib.crc32(payload), f"block at {at} damaged"
        out.append((at, payload))
        at = end
    return out


def records(payload):
    """(kind, offset in payload, values) of each record of a block."""
    at = 0
    while at < len(payload):
        kind = payload[at:at + 1]
        if kind in FIELDS:
            n = FIELDS[kind]
            yield kind, at, struct.unpack_from(f"<{n}i", payload, at + 1)
            at += 1 + 4 * n
        elif kind == b"S":
            yield kind, at, struct.unpack_from("<d", payload, at + 1)
            at += 9
        elif kind == b"C":
            yield kind, at, struct.unpack_from("<I", payload, at + 1)
            at += 5
        elif kind == b"E":
            yield kind, at, struct.unpack_from("<Q", payload, at + 1)
            at += 9
        else:
            raise ValueError(f"unknown record {kind!r}")


def spans(payload):
    """(offset, size) of each record of a block."""
    sizes = {b"S": 9, b"C": 5, b"E": 9}
    at = 0
    while at < len(payload):
        kind = payload[at:at + 1]
        size = 1 + 4 * FIELDS[kind] if kind in FIELDS else sizes[kind]
        yield at, size
        at += size


def sum_steps(data):
    """The recorded time: the steps added up one after the other, as the replay adds them."""
    total = 0.0
    for step in steps(data):
        total += step
    return total


def frames_per_block(data):
    return [sum(1 for r in records(p) if r[0] == b"S") for _, p in blocks(data)[1:]]


def reframe(data, index, payload):
    """data with block number index (0 = header) replaced by payload, framed and checked anew."""
    offset, old = blocks(data)[index]
    block = struct.pack("<I", len(payload))
    block += struct.pack("<I", zlib.crc32(block)) + payload + struct.pack("<I", zlib.crc32(payload))
    return data[:offset] + block + data[offset + 12 + len(old):]


def locate(data, frame, kind):
    """(block index, offset in payload) of frame K's record of the given kind."""
    seen = 0
    for index, (_, payload) in enumerate(blocks(data)[1:], start=1):
        for k, at, _ in records(payload):
            if k == b"S":
                seen += 1
            if seen == frame and k == kind:
                return index, at
    raise ValueError(f"frame {frame} has no {kind!r} record")


def flip(data, frame, kind, byte):
    index, at = locate(data, frame, kind)
    payload = bytearray(blocks(data)[index][1])
    payload[at + byte] ^= 1
    return reframe(data, index, bytes(payload))


def header_texts(header):
    """(offset, length) of the header's three texts: program version, objects name, sky name."""
    at, out = 4, []
    length = struct.unpack_from("<I", header, at)[0]
    out.append((at, length))
    at += 4 + length + 12
    for _ in range(2):
        length = struct.unpack_from("<I", header, at)[0]
        out.append((at, length))
        at += 4 + length + 12
    return out


def steps(data):
    return [values[0] for _, p in blocks(data)[1:] for kind, _, values in records(p) if kind == b"S"]


def main():
    command, name = sys.argv[1], sys.argv[2]
    with open(name, "rb") as f:
        data = f.read()
    if command == "frames":
        print(sum(frames_per_block(data)))
    elif command == "f12-frame":
        seen = 0
        for _, payload in blocks(data)[1:]:
            for kind, _, values in records(payload):
                if kind == b"S":
                    seen += 1
                elif kind == b"P" and values[0] == GLUT_KEY_F12:
                    print(seen)
                    return
        sys.exit("no F12 in the file")
    elif command == "block-frame":
        position, before = int(sys.argv[3]), 0
        found = blocks(data)
        for index, (offset, payload) in enumerate(found):
            if position < offset + 12 + len(payload):
                print(0 if index == 0 else before + 1)
                return
            if index > 0:
                before += frames_per_block(data)[index - 1]
        sys.exit("the position lies past the whole blocks")
    elif command == "cut":
        found = blocks(data)
        offset, payload = found[-2]
        with open(sys.argv[3], "wb") as f:
            f.write(data[:offset + 6 + len(payload) // 2])
        print(sum(frames_per_block(data)[:len(found) - 3]))
    elif command == "recorded-time":
        print(repr(sum_steps(data)))
    elif command == "frames-at":
        rate, total, k = int(sys.argv[3]), sum_steps(data), 0
        while (k + 1) / rate <= total:
            k += 1
        print(k)
    elif command == "frames-before":
        rate, frame, total, k = int(sys.argv[3]), int(sys.argv[4]), 0.0, 0
        for step in steps(data)[:frame]:
            total += step
        while (k + 1) / rate < total:
            k += 1
        print(k)
    elif command == "set-text":
        header = bytearray(blocks(data)[0][1])
        at, length = header_texts(header)[["program", "objects", "sky"].index(sys.argv[4])]
        text = bytes.fromhex(sys.argv[5])
        header[at:at + 4 + length] = struct.pack("<I", len(text)) + text
        with open(sys.argv[3], "wb") as f:
            f.write(reframe(data, 0, bytes(header)))
    elif command == "strip-checksums":
        for index in range(1, len(blocks(data))):
            payload = blocks(data)[index][1]
            kept = b"".join(payload[at:at + size] for at, size in spans(payload) if payload[at:at + 1] != b"C")
            data = reframe(data, index, kept)
        with open(sys.argv[3], "wb") as f:
            f.write(data)
    elif command == "insert":
        frame, count, kind = int(sys.argv[4]), int(sys.argv[5]), sys.argv[6].encode()
        values = [int(v) for v in sys.argv[7:]]
        assert len(values) == FIELDS[kind], f"{kind!r} takes {FIELDS[kind]} values"
        index, at = locate(data, frame, b"S")
        payload = blocks(data)[index][1]
        event = kind + struct.pack(f"<{len(values)}i", *values)
        with open(sys.argv[3], "wb") as f:
            f.write(reframe(data, index, payload[:at] + event * count + payload[at:]))
    elif command == "append":
        count, kind = int(sys.argv[4]), sys.argv[5].encode()
        values = [int(v) for v in sys.argv[6:]]
        assert len(values) == FIELDS[kind], f"{kind!r} takes {FIELDS[kind]} values"
        index = len(blocks(data)) - 1
        payload = blocks(data)[index][1]
        at = max(at for k, at, _ in records(payload) if k == b"E")
        event = kind + struct.pack(f"<{len(values)}i", *values)
        with open(sys.argv[3], "wb") as f:
            f.write(reframe(data, index, payload[:at] + event * count + payload[at:]))
    elif command == "set-step":
        index, at = locate(data, int(sys.argv[4]), b"S")
        payload = bytearray(blocks(data)[index][1])
        payload[at + 1:at + 9] = struct.pack("<d", float(sys.argv[5]))
        with open(sys.argv[3], "wb") as f:
            f.write(reframe(data, index, bytes(payload)))
    elif command == "pad":
        count, step = int(sys.argv[4]), float(sys.argv[5])
        per_block = int(sys.argv[6]) if len(sys.argv) > 6 else 1000000
        found = blocks(data)
        offset, last = found[-1]
        checksum = next(v for k, _, v in reversed(list(records(last))) if k == b"C")[0]
        frames = next(v for k, _, v in records(last) if k == b"E")[0]
        # The last block up to its last frame's checksum; what follows (events after the last frame,
        # the closing record) goes into a block after the padding.
        end = max(at + 5 for k, at, _ in records(last) if k == b"C")
        tail = last[end:last.rindex(b"E")] + b"E" + struct.pack("<Q", frames + count)
        frame = b"S" + struct.pack("<d", step) + b"C" + struct.pack("<I", checksum)

        def block(payload):
            head = struct.pack("<I", len(payload))
            return head + struct.pack("<I", zlib.crc32(head)) + payload + struct.pack("<I", zlib.crc32(payload))

        with open(sys.argv[3], "wb") as f:
            f.write(data[:offset] + block(last[:end]))
            while count > 0:
                n = min(count, per_block)
                f.write(block(frame * n))
                count -= n
            f.write(block(tail))
    elif command in ("flip-checksum", "flip-step", "set-version"):
        if command == "set-version":
            header = bytearray(blocks(data)[0][1])
            header[0:4] = struct.pack("<I", int(sys.argv[4]))
            data = reframe(data, 0, bytes(header))
        else:
            # The step's lowest bits can vanish in the rounding of the motion; bit 40 cannot.
            kind, byte = (b"C", 1) if command == "flip-checksum" else (b"S", 6)
            data = flip(data, int(sys.argv[4]), kind, byte)
        with open(sys.argv[3], "wb") as f:
            f.write(data)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
