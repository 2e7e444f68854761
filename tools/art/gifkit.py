"""A small GIF89a writer with the standard library only: frames of palette indices with their own
rectangle, delay, disposal and transparent index, the looping extension and interlacing. Used
for the cross-promotion art and the GIF fixtures of the tests and fuzz corpus."""

import struct


def _lzw(indices, min_code_size):
    """The LZW code stream of the indices, as bytes (codes packed from the lowest bit)."""
    clear = 1 << min_code_size
    eoi = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, eoi + 1, min_code_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    word = ()
    for index in indices:
        longer = word + (index,)
        if longer in table:
            word = longer
            continue
        emit(table[word], size)
        table[longer] = next_code
        next_code += 1
        if next_code > (1 << size) and size < 12:
            size += 1
        if next_code >= 4095:  # the table is full: start a new one
            emit(clear, size)
            table, next_code, size = fresh()
        word = (index,)
    if word:
        emit(table[word], size)
    emit(eoi, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def _blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        piece = data[i:i + 255]
        out.append(len(piece))
        out.extend(piece)
    out.append(0)
    return bytes(out)


def _palette_bits(count):
    bits = 1
    while (1 << bits) < count:
        bits += 1
    return bits


class Frame:
    """One frame: `indices` row by row over the rectangle (left, top, width, height)."""

    def __init__(self, indices, rect, delay_cs=10, disposal=1, transparent=None, interlace=False):
        self.indices = indices
        self.rect = rect
        self.delay_cs = delay_cs
        self.disposal = disposal
        self.transparent = transparent
        self.interlace = interlace


def encode(width, height, palette, frames, loop=0):
    """The bytes of a GIF: `palette` is a list of (r, g, b) (the global colour table); `loop` is
    the looping extension's count (0 forever, None for no extension)."""
    bits = _palette_bits(max(2, len(palette)))
    table = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in table:
        out += bytes((r, g, b))
    if loop is not None:
        out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01" + struct.pack("<H", loop) + b"\x00"
    for f in frames:
        flags = (f.disposal << 2) | (1 if f.transparent is not None else 0)
        out += b"\x21\xf9\x04" + struct.pack("<BHB", flags, f.delay_cs, f.transparent or 0) + b"\x00"
        left, top, w, h = f.rect
        out += b"\x2c" + struct.pack("<HHHHB", left, top, w, h, 0x40 if f.interlace else 0)
        rows = [f.indices[y * w:(y + 1) * w] for y in range(h)]
        if f.interlace:
            order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, h, step)]
            rows = [rows[y] for y in order]
        min_code_size = max(2, bits)
        out.append(min_code_size)
        out += _blocks(_lzw([i for row in rows for i in row], min_code_size))
    out.append(0x3B)
    return bytes(out)


def from_images(images, delay_cs=10, loop=0, colours=255):
    """A GIF of whole-canvas frames from pngkit Images of one size, on one shared palette of the
    colours they use (snapped to 4 bits a channel when there are too many); pixels with alpha
    below 128 are transparent (index 0)."""
    width, height = images[0].width, images[0].height

    def key(p, shift):
        return tuple((int(v) >> shift) << shift for v in p[:3])

    shift = 0
    while True:
        used = sorted({key(p, shift) for img in images for p in img.px if p[3] >= 128})
        if len(used) <= colours or shift >= 4:
            break
        shift += 1
    used = used[:colours]
    lookup = {c: i + 1 for i, c in enumerate(used)}
    palette = [(0, 0, 0)] + used
    frames = []
    for img in images:
        indices = [lookup.get(key(p, shift), 1) if p[3] >= 128 else 0 for p in img.px]
        frames.append(Frame(indices, (0, 0, width, height), delay_cs, disposal=1, transparent=0))
    return encode(width, height, palette, frames, loop)
