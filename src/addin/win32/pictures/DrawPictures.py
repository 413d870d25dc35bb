#!/usr/bin/env python3
"""Draws the property page's two pictures as 24-bit BMP files.

    DrawPictures.py <out-dir>

Registers.bmp: 129 x 113, three cash registers of the family on a blue gradient (the panel's
picture). FolderOpen.bmp: 16 x 16, an opening folder with an arrow (the folder button); its
magenta pixels are the background, which the page turns into the button face colour.
"""
import struct
import sys
from pathlib import Path


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0..x1, y0..y1, both ends included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, light, dark):
        for x in range(x0, x1 + 1):
            self.put(x, y0, light)
            self.put(x, y1, dark)
        for y in range(y0, y1 + 1):
            self.put(x0, y, light)
            self.put(x1, y, dark)

    def bmp(self):
        row_size = (self.width * 3 + 3) & ~3
        image = bytearray()
        for y in reversed(range(self.height)):  # bottom-up rows
            row = bytearray()
            for r, g, b in self.pixels[y]:
                row += bytes((b, g, r))
            row += b"\0" * (row_size - len(row))
            image += row
        header = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(image),
                             3780, 3780, 0, 0)
        file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(image), 0, 0,
                                  14 + len(header))
        return file_header + header + bytes(image)


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def register(c, x, y, scale):
    """One register, its base line at y, left edge at x; scale 1.0 is the largest."""
    def s(v):
        return round(v * scale)

    body, body_light, body_dark = (222, 220, 210), (245, 244, 238), (120, 118, 110)
    width, height = s(36), s(40)
    top = y - height
    # Paper roll cover and the printed slip coming out of it.
    c.rect(x + s(4), top - s(8), x + s(20), top, (200, 198, 188))
    c.frame(x + s(4), top - s(8), x + s(20), top, body_light, body_dark)
    c.rect(x + s(8), top - s(16), x + s(15), top - s(8), (255, 255, 255))
    for line in range(top - s(14), top - s(9), 2):
        c.rect(x + s(9), line, x + s(14), line, (150, 150, 160))
    # Display: green digits on black.
    c.rect(x + s(22), top - s(10), x + width - s(2), top - s(2), (30, 30, 30))
    c.frame(x + s(22), top - s(10), x + width - s(2), top - s(2), body_dark, body_light)
    for digit in range(3):
        dx = x + s(24) + digit * s(3)
        c.rect(dx, top - s(7), dx + max(1, s(2)) - 1, top - s(5), (60, 230, 90))
    # Body.
    c.rect(x, top, x + width, y, body)
    c.frame(x, top, x + width, y, body_light, body_dark)
    # Keypad: 4 x 4 keys, the last column red and blue as the function keys.
    key = max(2, s(5))
    for row in range(4):
        for col in range(4):
            kx, ky = x + s(4) + col * (key + s(2)), top + s(6) + row * (key + s(2))
            colour = (70, 70, 80)
            if col == 3:
                colour = (200, 40, 40) if row < 2 else (40, 70, 190)
            c.rect(kx, ky, kx + key - 1, ky + key - 1, colour)
            c.put(kx, ky, (170, 170, 180))
    # Drawer front.
    c.rect(x + s(2), y - s(5), x + width - s(2), y - s(2), (190, 188, 178))
    c.rect(x + width // 2 - s(4), y - s(4), x + width // 2 + s(4), y - s(3), body_dark)


def registers_picture():
    c = Canvas(129, 113, (0, 0, 0))
    top, bottom = (10, 30, 110), (120, 170, 235)
    for y in range(113):
        c.rect(0, y, 128, y, blend(top, bottom, y / 112))
    # A floor line for the registers to stand on.
    c.rect(0, 100, 128, 112, blend((40, 70, 150), (20, 40, 100), 0.5))
    register(c, 6, 96, 0.85)
    register(c, 84, 96, 0.85)
    register(c, 40, 106, 1.15)
    return c


def folder_picture():
    key = (255, 0, 255)
    c = Canvas(16, 16, key)
    dark, back, front, light = (128, 96, 0), (200, 160, 40), (255, 220, 90), (255, 245, 200)
    # The folder's back with its tab.
    c.rect(1, 4, 5, 4, dark)
    c.rect(1, 5, 11, 13, back)
    c.frame(1, 5, 11, 13, light, dark)
    # The opened front leaf, slanted.
    for row, y in enumerate(range(8, 14)):
        x0 = 4 - row // 2
        c.rect(x0, y, x0 + 10, y, front)
        c.put(x0, y, dark)
        c.put(x0 + 10, y, dark)
    c.rect(1, 13, 11, 13, dark)
    c.rect(4, 8, 14, 8, dark)
    # The arrow, curving up out of the folder.
    arrow = (0, 0, 160)
    for x, y in ((8, 6), (9, 5), (10, 4), (11, 3), (12, 2)):
        c.put(x, y, arrow)
    for x, y in ((11, 1), (12, 1), (13, 1), (14, 1), (14, 2), (14, 3), (14, 4), (13, 2)):
        c.put(x, y, arrow)
    return c


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "Registers.bmp").write_bytes(registers_picture().bmp())
    (out / "FolderOpen.bmp").write_bytes(folder_picture().bmp())


if __name__ == "__main__":
    main()
