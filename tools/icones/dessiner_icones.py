#!/usr/bin/env python3
"""Draws the program's small pictures into resources/ as PNG files.

Run once after changing a drawing; the PNG files are kept in the repository.
The program's own icon is not among them: it is resources/icone.svg, rendered
at build time.
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(largeur, hauteur, pixel):
    lignes = b"".join(
        b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(largeur))
        for y in range(hauteur))

    def bloc(type_, donnees):
        return (struct.pack(">I", len(donnees)) + type_ + donnees
                + struct.pack(">I", zlib.crc32(type_ + donnees) & 0xFFFFFFFF))

    entete = struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", entete)
            + bloc(b"IDAT", zlib.compress(lignes, 9)) + bloc(b"IEND", b""))


TRANSPARENT = (0, 0, 0, 0)


def octogone(x, y, centre, rayon):
    dx, dy = abs(x + 0.5 - centre), abs(y + 0.5 - centre)
    return dx <= rayon and dy <= rayon and dx + dy <= rayon * 1.41


def stop(x, y):
    """Red octagon with a white bar: the stop sign of the message window."""
    if not octogone(x, y, 16, 15):
        return TRANSPARENT
    if not octogone(x, y, 16, 13.5):
        return (255, 255, 255, 255)
    if 7 <= x <= 24 and 13 <= y <= 18:
        return (255, 255, 255, 255)
    return (200, 0, 0, 255)


def aide(x, y):
    """A blue disc with a white question mark."""
    cx, cy = x + 0.5 - 16, y + 0.5 - 16
    if cx * cx + cy * cy > 15 * 15:
        return TRANSPARENT
    blanc = (255, 255, 255, 255)
    r = math.hypot(cx, cy + 5)
    if 4 <= r <= 7 and not (cx < 0 and cy > -5):
        return blanc
    if -1.5 <= cx <= 1.5 and 1 <= cy <= 5:
        return blanc
    if -1.5 <= cx <= 1.5 and 8 <= cy <= 11:
        return blanc
    return (30, 80, 200, 255)


def imprimante(x, y):
    """A small printer: paper on top, grey body, tray below."""
    if 4 <= x <= 11 and 1 <= y <= 5:
        return (255, 255, 255, 255) if 5 <= x <= 10 and 2 <= y <= 4 else (0, 0, 0, 255)
    if 1 <= x <= 14 and 6 <= y <= 11:
        return (0, 0, 0, 255) if x in (1, 14) or y in (6, 11) else (170, 170, 170, 255)
    if 3 <= x <= 12 and 12 <= y <= 14:
        return (0, 0, 0, 255) if x in (3, 12) or y == 14 else (255, 255, 255, 255)
    return TRANSPARENT


def question(x, y):
    """An 80 x 60 picture for the input window: a pencil over a text line."""
    if 10 <= x <= 70 and 44 <= y <= 46:
        return (0, 0, 128, 255)
    d = (x - 20) - (50 - y) * 1.2
    if 20 <= x <= 60 and 8 <= y <= 40 and abs(d) <= 4:
        return (230, 180, 30, 255) if abs(d) < 3 else (0, 0, 0, 255)
    return TRANSPARENT


IMAGES = {
    "stop.png": (32, 32, stop),
    "aide.png": (32, 32, aide),
    "imprimante.png": (16, 16, imprimante),
    "question.png": (80, 60, question),
}

if __name__ == "__main__":
    dossier = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "resources")
    for nom, (largeur, hauteur, pixel) in IMAGES.items():
        (dossier / nom).write_bytes(png(largeur, hauteur, pixel))
