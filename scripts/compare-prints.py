#!/usr/bin/env python3
"""Compares two folders of printer jobs as a reader sees them: for each PDF of the first, the
same text (pdftotext) and the same pixels (pdftoppm) in the second; for each PNG, the same
picture whatever its encoding. Prints what differs and exits 1 if anything does.
Usage: compare-prints.py BEFORE_DIR AFTER_DIR [RESOLUTION]"""
import os
import subprocess
import sys
import tempfile
import zlib


def png_pixels(path):
    """(width, height, rows of grey levels 0..255) of a PNG of 8-bit RGB or grey, or 1-bit grey."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, header = 8, b"", None
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour = header[8], header[9]
    channels = {0: 1, 2: 3}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if depth == 1:
            rows.append(bytes(255 if line[x // 8] >> (7 - x % 8) & 1 else 0 for x in range(width)))
        else:
            rows.append(bytes(line[x * channels] for x in range(width)))
    return width, height, rows


def run(args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def main():
    before, after = sys.argv[1], sys.argv[2]
    resolution = sys.argv[3] if len(sys.argv) > 3 else "72"
    differ = 0
    pdfs = pngs = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(os.listdir(before)):
            a, b = os.path.join(before, name), os.path.join(after, name)
            if name.endswith(".PDF"):
                pdfs += 1
                if not os.path.exists(b):
                    print(f"{name}: missing after")
                    differ += 1
                    continue
                if run(["pdftotext", "-layout", a, "-"]) != run(["pdftotext", "-layout", b, "-"]):
                    print(f"{name}: text differs")
                    differ += 1
                for side, pdf in (("a", a), ("b", b)):
                    run(["pdftoppm", "-gray", "-r", resolution, pdf, os.path.join(tmp, side)])
                pages_a = sorted(p for p in os.listdir(tmp) if p.startswith("a"))
                pages_b = sorted(p for p in os.listdir(tmp) if p.startswith("b"))
                if len(pages_a) != len(pages_b):
                    print(f"{name}: {len(pages_a)} pages before, {len(pages_b)} after")
                    differ += 1
                for pa, pb in zip(pages_a, pages_b):
                    if open(os.path.join(tmp, pa), "rb").read() != open(os.path.join(tmp, pb), "rb").read():
                        print(f"{name}: page {pa[2:]} pixels differ")
                        differ += 1
                for p in os.listdir(tmp):
                    os.remove(os.path.join(tmp, p))
            elif name.endswith(".PNG"):
                pngs += 1
                if not os.path.exists(b) or png_pixels(a) != png_pixels(b):
                    print(f"{name}: picture differs")
                    differ += 1
    print(f"{pdfs} PDFs and {pngs} PNGs compared: {differ} differences")
    sys.exit(1 if differ else 0)


main()
