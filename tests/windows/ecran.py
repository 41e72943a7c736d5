"""What a window shows, read from its picture: X windows found and clicked
with xdotool, pictures taken with ImageMagick's import, text read with
tesseract. No accessibility bus reaches a program under wine."""

import re
import subprocess
import unicodedata

from pilote import xdotool


def fenetres(classe, titre):
    """The visible X windows of that instance name with that title."""
    sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "^%s$" % re.escape(classe)],
                            capture_output=True, text=True)
    return [fenetre for fenetre in sortie.stdout.split()
            if subprocess.run(["xdotool", "getwindowname", fenetre], capture_output=True,
                              text=True).stdout.rstrip("\n") == titre]


def origine(fenetre):
    """Where the window's top-left corner lies on the screen."""
    sortie = subprocess.run(["xdotool", "getwindowgeometry", "--shell", fenetre], capture_output=True, text=True,
                            check=True).stdout
    valeurs = dict(ligne.split("=", 1) for ligne in sortie.split())
    return int(valeurs["X"]), int(valeurs["Y"])


def cliquer(fenetre, x, y):
    """A click at a point of the window's picture. No --sync: it waits for a
    motion, and there is none when the pointer already stands there."""
    gauche, haut = origine(fenetre)
    xdotool("mousemove", gauche + x, haut + y, "click", 1)


class Image:
    """A window's picture, as 8-bit RGB."""

    def __init__(self, fenetre):
        self.fenetre = fenetre
        ppm = subprocess.run(["import", "-window", fenetre, "-depth", "8", "ppm:-"], capture_output=True,
                             check=True).stdout
        # The header, then one whitespace character, then the pixels.
        entete = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not entete:
            raise AssertionError("import gave no 8-bit PPM picture")
        self.ppm = ppm
        self.largeur, self.hauteur = int(entete.group(1)), int(entete.group(2))
        self.pixels = ppm[entete.end():]

    def zones(self, couleur):
        """The bounding boxes (x, y, width, height) of the 4-connected
        areas of exactly that colour, top to bottom, then left to right."""
        cible = bytes(couleur)
        largeur, hauteur = self.largeur, self.hauteur
        dedans = bytearray(largeur * hauteur)
        for i in range(largeur * hauteur):
            if self.pixels[3 * i:3 * i + 3] == cible:
                dedans[i] = 1
        zones = []
        for depart in range(largeur * hauteur):
            if dedans[depart] != 1:
                continue
            dedans[depart] = 2
            pile = [depart]
            gauche, haut, droite, bas = largeur, hauteur, -1, -1
            while pile:
                i = pile.pop()
                x, y = i % largeur, i // largeur
                gauche, droite, haut, bas = min(gauche, x), max(droite, x), min(haut, y), max(bas, y)
                for voisin, existe in ((i - 1, x > 0), (i + 1, x < largeur - 1), (i - largeur, y > 0),
                                       (i + largeur, y < hauteur - 1)):
                    if existe and dedans[voisin] == 1:
                        dedans[voisin] = 2
                        pile.append(voisin)
            zones.append((gauche, haut, droite - gauche + 1, bas - haut + 1))
        return sorted(zones, key=lambda zone: (zone[1], zone[0]))

    def _agrandie(self, zone, echelle):
        """A part of the picture, enlarged and grey: tesseract reads
        screen-sized text poorly."""
        x, y, largeur, hauteur = zone
        return subprocess.run(["convert", "ppm:-", "-crop", "%dx%d+%d+%d" % (largeur, hauteur, x, y), "+repage",
                               "-colorspace", "Gray", "-resize", "%d%%" % (100 * echelle), "png:-"],
                              input=self.ppm, capture_output=True, check=True).stdout

    def lire(self, zone, mode=6, caracteres=None):
        """The text tesseract reads in a part of the picture, a block of
        lines (mode 6) or a single line (7)."""
        commande = ["tesseract", "stdin", "stdout", "--psm", str(mode)]
        if caracteres:
            commande += ["-c", "tessedit_char_whitelist=" + caracteres]
        return subprocess.run(commande, input=self._agrandie(zone, 4), capture_output=True,
                              check=True).stdout.decode("utf-8", "replace")

    def mots(self, zone):
        """The words tesseract reads in a part of the picture, each with its
        box (x, y, width, height) in the window's picture."""
        echelle = 4
        tableau = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "11", "tsv"],
                                 input=self._agrandie(zone, echelle), capture_output=True,
                                 check=True).stdout.decode("utf-8", "replace")
        mots = []
        for ligne in tableau.splitlines()[1:]:
            champs = ligne.split("\t")
            if len(champs) == 12 and champs[11].strip():
                x, y, largeur, hauteur = (int(champs[i]) // echelle for i in range(6, 10))
                mots.append((champs[11].strip(), (zone[0] + x, zone[1] + y, largeur, hauteur)))
        return mots


def simplifie(texte):
    """Text as compared with what tesseract read: without apostrophes, which
    it reads as any of three, as a space or not at all, nor spaces."""
    texte = unicodedata.normalize("NFC", texte)
    for apostrophe in "'\u2018\u2019":
        texte = texte.replace(apostrophe, "")
    return "".join(texte.split())
