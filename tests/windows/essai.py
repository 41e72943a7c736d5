"""Mivor for Windows under wine: the installer run silently, the installed
program with the box simulator on COM1, its window against the Linux
build's, its texts in French, an emulated blank board on COM1 programmed
from its window and then read, the installer run again into another folder
and then into the folder it remembers, and the uninstaller. Every wait is a
poll with a deadline.

Wine gives COM numbers to the ports it finds itself (/dev/ttyS0, the
machine's console, among them) after those of HKLM\\Software\\Wine\\Ports.
The prefix gets COM1 to COM4 there before anything boots it, and they are
checked before any program of ours runs: /dev/ttyS0 lands on COM5 or
above, which Mivor never opens."""

import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from ecran import Image, cliquer, fenetres, simplifie  # noqa: E402
from pilote import Boitier, attendre, xdotool  # noqa: E402

# A program under wine starts in seconds; more on a loaded machine.
DELAI = 60.0
LECTURE = 153
# What the firmware reads at 2.5 V, once written onto a blank board.
LECTURE_CARTE = 127
TITRE_PROGRAMMATION = "Programmer la carte"

# Where main_window/fenetre_menu.cpp lays them out, in twips (15 to the
# pixel): x, y, width, height in the window's client area.
PUCE_ENTREE = (2040, 1080, 1230, 3975)
DECIMALE_ENTREE = (3120, 5160, 1095, 435)
BIT_3_SORTIE = (5400, 2640, 495, 375)
TITRE_ACQUISITION = "Conversion Analogique - Numérique"
TITRE_ENREGISTREMENT = "Enregistrer les mesures"
# A push button's white inside, in pixels: smallest and largest.
LARGEUR_BOUTON = (40, 160)
HAUTEUR_BOUTON = (15, 40)

# The uninstall entries of "Programmes et fonctionnalités".
DESINSTALLATION = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
# Where the installer goes when no earlier installation names a folder, and
# another folder, as "/D=" gives it (no blank: "/D=" takes the rest of the
# line unquoted, while wine quotes an argument holding one).
DOSSIER_DEFAUT = "C:\\Program Files\\Mivor"
AUTRE_DOSSIER = "C:\\Logiciels\\Mivor"
# The shortcuts for every account: the program, and the program at the
# projector's scale.
RACCOURCI = "ProgramData/Microsoft/Windows/Start Menu/Programs/Mivor.lnk"
RACCOURCI_VIDEOPROJECTEUR = "ProgramData/Microsoft/Windows/Start Menu/Programs/Mivor pour vidéoprojecteur.lnk"
ARGUMENTS_VIDEOPROJECTEUR = "--echelle 1.5"

# Colours the window paints itself: the chips, the terminals, and the
# displays' and bit cells' white.
COULEURS = {"puces": (144, 238, 144), "bornes": (255, 0, 0), "cases": (255, 255, 255)}
# Smaller areas of those colours are letters and edges.
COTE_MINIMAL = {"puces": 20, "bornes": 8, "cases": 15}
TOLERANCE = 3


def egal(obtenu, attendu, quoi):
    if obtenu != attendu:
        raise AssertionError("%s: got %r, expected %r" % (quoi, obtenu, attendu))


def etape(texte):
    print("windows: " + texte, flush=True)


class FenetreMivor:
    """The main window in one picture, placed from the input chip's top-left
    corner: the window's own frame and menu bar differ from one platform to
    the other, its fixed layout does not."""

    def __init__(self, fenetre):
        self.fenetre = fenetre
        self.image = Image(fenetre)
        self.zones = {}
        for nom, couleur in COULEURS.items():
            self.zones[nom] = [zone for zone in self.image.zones(couleur)
                               if zone[2] >= COTE_MINIMAL[nom] and zone[3] >= COTE_MINIMAL[nom]]
        # Both chips, once the window is painted.
        self.peinte = len(self.zones["puces"]) == 2
        self.x0, self.y0 = self.zones["puces"][0][:2] if self.peinte else (0, 0)

    def zone(self, twips, marge=0):
        """A rectangle of the layout in the picture, shrunk by marge pixels."""
        x, y, largeur, hauteur = (round(valeur / 15) for valeur in twips)
        return (self.x0 + x - round(PUCE_ENTREE[0] / 15) + marge, self.y0 + y - round(PUCE_ENTREE[1] / 15) + marge,
                largeur - 2 * marge, hauteur - 2 * marge)

    def relatives(self, nom):
        """The areas of the client area, below the menu bar."""
        haut_client = self.y0 - round(PUCE_ENTREE[1] / 15)
        return [(x - self.x0, y - self.y0, largeur, hauteur) for x, y, largeur, hauteur in self.zones[nom]
                if y >= haut_client]

    def lecture(self):
        """The decimal value of the last reading, as shown."""
        if not self.peinte:
            return ""
        return self.image.lire(self.zone(DECIMALE_ENTREE, 3), 7, "0123456789").strip()

    def cliquer_zone(self, twips):
        x, y, largeur, hauteur = self.zone(twips)
        cliquer(self.fenetre, x + largeur // 2, y + hauteur // 2)

    def mots_menu(self):
        """The words read above the client area, each with its box."""
        haut = max(0, self.y0 - round(PUCE_ENTREE[1] / 15) - 30)
        return self.image.mots((0, haut, self.image.largeur, self.y0 - round(PUCE_ENTREE[1] / 15) - haut))


def comparer(linux, windows):
    """Every area of the Linux window has one within TOLERANCE pixels, in
    place and size, in the Windows window, and the other way round."""
    ecarts = []
    for nom in COULEURS:
        restants = windows.relatives(nom)
        for zone in linux.relatives(nom):
            proche = next((autre for autre in restants
                           if all(abs(a - b) <= TOLERANCE for a, b in zip(zone, autre))), None)
            if proche is None:
                ecarts.append("%s %s of the Linux window" % (nom, zone))
            else:
                restants.remove(proche)
        ecarts += ["%s %s of the Windows window" % (nom, zone) for zone in restants]
    if ecarts:
        raise AssertionError("not matched within %d px (x, y from the input chip, width, height): %s"
                             % (TOLERANCE, "; ".join(ecarts)))


def port_sans_peripherique(chemin):
    """A Unix socket file. A COM port that points nowhere is still made by
    wine as a device that opens and then fails; opening a socket fails as
    opening a port with nothing behind it does on Windows."""
    prise = socket.socket(socket.AF_UNIX)
    prise.bind(chemin)
    prise.close()


class Wine:
    """A prefix of its own, in a folder of its own; HOME too, so that wine
    writes nowhere else."""

    def __init__(self, dossier):
        self.prefixe = os.path.join(dossier, "wine")
        self.env = {nom: valeur for nom, valeur in os.environ.items() if not nom.startswith("MIVOR_COM")}
        self.env.update(
            WINEPREFIX=self.prefixe,
            HOME=os.path.join(dossier, "maison"),
            WINEDEBUG="-all",
            # A classroom computer in French.
            LANG="fr_FR.UTF-8",
            LC_ALL="fr_FR.UTF-8",
            # No offer to install Mono or Gecko, and no desktop entries made
            # for the Start menu's shortcuts.
            WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d",
        )
        os.makedirs(self.env["HOME"])
        self.c = os.path.join(self.prefixe, "drive_c")

    def amorcer(self, ports):
        """Writes COM1 to COM4 into the registry the prefix starts with, then
        boots it."""
        # HKLM\Software\Wine\Ports, as a system.reg section names it.
        os.makedirs(self.prefixe)
        with open(os.path.join(self.prefixe, "system.reg"), "w") as registre:
            registre.write("WINE REGISTRY Version 2\n#arch=win64\n\n[Software\\\\Wine\\\\Ports]\n")
            for numero, chemin in enumerate(ports, 1):
                registre.write('"COM%d"="%s"\n' % (numero, chemin))
        self.executer("wineboot", "--init")
        subprocess.run(["wineserver", "-w"], env=self.env, check=True, timeout=DELAI)
        self.verifier_ports(ports)
        # One server for the whole run: programs start as they would on a
        # running Windows.
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=DELAI)

    def verifier_ports(self, ports):
        for numero, chemin in enumerate(ports, 1):
            lien = os.path.join(self.prefixe, "dosdevices", "com%d" % numero)
            cible = os.readlink(lien) if os.path.islink(lien) else None
            if cible != chemin:
                raise AssertionError("COM%d is %r, not %r: stopped before any program of ours runs "
                                     "(it could reach the machine's own serial ports)" % (numero, cible, chemin))
        autres = sorted(nom for nom in os.listdir(os.path.join(self.prefixe, "dosdevices"))
                        if nom.startswith("com") and nom not in ("com1", "com2", "com3", "com4"))
        for nom in autres:
            etape("%s is %s, which nothing here opens"
                  % (nom.upper(), os.readlink(os.path.join(self.prefixe, "dosdevices", nom))))

    def lancer(self, *commande):
        return subprocess.Popen(["wine", *commande], env=self.env, stdout=subprocess.DEVNULL)

    def executer(self, *commande):
        """Runs a program to its end; what wine says is shown only when it
        fails. Into a file: the wine processes a program starts outlive it
        and would hold a pipe open."""
        with tempfile.TemporaryFile() as sortie:
            code = subprocess.run(["wine", *commande], env=self.env, stdout=sortie, stderr=sortie,
                                  timeout=DELAI).returncode
            if code != 0:
                sortie.seek(0)
                raise AssertionError("wine %s ended with code %d: %s"
                                     % (" ".join(commande), code, sortie.read().decode("utf-8", "replace")))

    def sortie(self, *commande):
        """What a program writes, once it has ended; into a file, as in
        executer()."""
        with tempfile.TemporaryFile() as sortie:
            subprocess.run(["wine", *commande], env=self.env, stdout=sortie, stderr=subprocess.DEVNULL,
                           timeout=DELAI, check=True)
            sortie.seek(0)
            return sortie.read().decode("utf-8", "replace")

    def cle_existe(self, cle):
        return subprocess.run(["wine", "reg", "query", cle], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=DELAI).returncode == 0

    def unix(self, chemin):
        """The path in the prefix of a path on C:."""
        return os.path.join(self.c, *chemin.split("\\")[1:])

    def installations(self):
        """The InstallLocation of every uninstall entry named Mivor."""
        if not self.cle_existe(DESINSTALLATION):
            return []
        cles = {}
        for ligne in self.sortie("reg", "query", DESINSTALLATION, "/s").splitlines():
            if ligne.startswith("HKEY_"):
                valeurs = cles.setdefault(ligne.strip(), {})
            elif "    REG_" in ligne:
                # "    name    REG_SZ    value", the value possibly empty.
                champs = ligne.strip().split("    ", 2)
                valeurs[champs[0]] = champs[2] if len(champs) == 3 else ""
        return [valeurs.get("InstallLocation") for valeurs in cles.values() if valeurs.get("DisplayName") == "Mivor"]

    def raccourcis(self):
        """The shortcuts to Mivor, in every account's Start menu and any
        other folder."""
        return sorted(chemin for chemin in self.fichiers()
                      if chemin.lower().endswith(".lnk") and "mivor" in chemin.lower())

    def fichiers(self):
        return {os.path.relpath(os.path.join(dossier, nom), self.c)
                for dossier, _, noms in os.walk(self.c) for nom in noms}

    def arreter(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL, timeout=DELAI)


def attendre_fenetre(processus, classe, qui):
    def montree():
        if processus.poll() is not None:
            raise AssertionError("%s ended at start-up with code %d" % (qui, processus.returncode))
        trouvees = fenetres(classe, "Mivor")
        return trouvees[-1] if trouvees else None

    return attendre(montree, "the main window of " + qui, DELAI)


def attendre_texte(lire, convient, quoi):
    """Polls lire() until what it returns suits convient(); fails with what
    it read last."""
    lu = {}

    def present():
        lu["texte"] = lire()
        return convient(lu["texte"])

    try:
        attendre(present, quoi, DELAI)
    except AssertionError as erreur:
        raise AssertionError("%s (reads '%s')" % (erreur, lu.get("texte"))) from None
    return lu["texte"]


def cliquer_menu(fenetre, nom):
    """A click on an entry of the main window's menu bar, found by its text
    in a picture of the whole window painted: a window just closed over it
    stays in its pictures until it has painted again, the acquisition
    window's menu bar with a Quitter of its own among them."""
    def trouvee():
        vue = FenetreMivor(fenetre)
        if not vue.peinte:
            return None
        boites = [boite for mot, boite in vue.mots_menu() if mot == nom]
        return boites[0] if len(boites) == 1 else None

    x, y, largeur, hauteur = attendre(trouvee, "'%s' read once in the menu bar of the whole window" % nom, DELAI)
    cliquer(fenetre, x + largeur // 2, y + hauteur // 2)


def attendre_lecture(fenetre, qui, lecture=LECTURE):
    """The main window once it shows the box's reading."""
    vue = {}

    def lire():
        vue["fenetre"] = FenetreMivor(fenetre)
        return vue["fenetre"].lecture()

    attendre_texte(lire, lambda texte: texte == str(lecture), "%s to show the reading %d" % (qui, lecture))
    return vue["fenetre"]


def fenetre_linux(build, dossier):
    """The Linux build's main window with the same box reading, and the time
    it took to show."""
    os.makedirs(dossier)
    boitier = Boitier(os.path.join(build, "tools", "boitier", "mivor-boitier"), dossier, "fixe:%d" % LECTURE)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(dossier, "reglages"), MIVOR_COM1=boitier.esclave,
               MIVOR_COM2="/nonexistent/mivor-com2", MIVOR_COM3="/nonexistent/mivor-com3",
               MIVOR_COM4="/nonexistent/mivor-com4")
    env.pop("QT_QPA_PLATFORM", None)
    debut = time.monotonic()
    mivor = subprocess.Popen([os.path.join(build, "mivor")], env=env, stderr=subprocess.DEVNULL)
    try:
        fenetre = attendre_fenetre(mivor, "mivor", "the Linux build")
        demarrage = time.monotonic() - debut
        return attendre_lecture(fenetre, "the Linux build"), demarrage
    finally:
        mivor.terminate()
        mivor.wait(DELAI)
        boitier.arreter()


def lire_message(message):
    image = Image(message)
    return " ".join(image.lire((0, 0, image.largeur, image.hauteur)).split())


def attendre_message(texte, quoi):
    """Reads the error message until it says texte, then closes it."""
    message = attendre(lambda: fenetres("mivor.exe", "Message d'erreur"), quoi, DELAI)[-1]
    lu = attendre_texte(lambda: lire_message(message), lambda lu: simplifie(texte) in simplifie(lu), quoi)
    xdotool("key", "Return")
    attendre(lambda: not fenetres("mivor.exe", "Message d'erreur"), "the message closed", DELAI)
    return lu


def titres_mivor():
    """The titles of the program's windows on the screen."""
    sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "^mivor\\.exe$"],
                            capture_output=True, text=True).stdout
    return [subprocess.run(["xdotool", "getwindowname", fenetre], capture_output=True, text=True).stdout.strip()
            for fenetre in sortie.split()]


def boutons(image):
    """The push buttons of a Qt dialog: white inside their frame, on the
    dialog's grey, and smaller than its other white areas (a file list, a
    text box)."""
    return [zone for zone in image.zones((255, 255, 255))
            if LARGEUR_BOUTON[0] <= zone[2] <= LARGEUR_BOUTON[1] and HAUTEUR_BOUTON[0] <= zone[3] <= HAUTEUR_BOUTON[1]]


def lire_boutons(fenetre):
    """Each button's text, read alone on one line, with its area: in a
    whole dialog, tesseract loses the default button's text in its
    accent-coloured frame."""
    image = Image(fenetre)
    return [(image.lire((x + 2, y + 2, largeur - 4, hauteur - 4), 7).strip(), (x, y, largeur, hauteur))
            for x, y, largeur, hauteur in boutons(image)]


def mesures_enregistrees(wine):
    """The measurement files anywhere on C:, Documents included, which the
    prefix links to HOME."""
    return sorted({os.path.realpath(os.path.join(dossier, nom))
                   for dossier, _, noms in os.walk(wine.c, followlinks=True)
                   for nom in noms if nom.lower().endswith(".csv")})


def dialogue_enregistrement(wine, fenetre):
    """The acquisition window from the main window's keyboard, a run, then
    the measurements' save dialog, Qt's own: its buttons read in French,
    which only the translation shipped with the program gives, and Annuler
    clicked, which closes it and saves nothing."""
    xdotool("windowfocus", "--sync", fenetre)
    # Port, Conversion Numérique-Analogique, Conversion Analogique-Numérique.
    xdotool("key", "alt", "Right", "Right", "Return")
    acquisition = attendre(lambda: fenetres("mivor.exe", TITRE_ACQUISITION), "the acquisition window", DELAI)[-1]
    # Mesure is the default button; at 1 s the run ends by itself.
    xdotool("windowfocus", "--sync", acquisition)
    xdotool("key", "Return")
    avant = mesures_enregistrees(wine)
    demande = {"a": -DELAI}

    def ouvert():
        # Ctrl+S does nothing until the run has ended: asked again until
        # then, once a second, as the dialog takes a while to show.
        ouverts = fenetres("mivor.exe", TITRE_ENREGISTREMENT)
        if not ouverts and time.monotonic() - demande["a"] >= 1:
            xdotool("windowfocus", "--sync", acquisition)
            xdotool("key", "ctrl+s")
            demande["a"] = time.monotonic()
        return ouverts[-1] if ouverts else None

    dialogue = attendre(ouvert, "the save dialog after the run", DELAI)
    vus = {}

    def lire():
        vus["boutons"] = lire_boutons(dialogue)
        return " | ".join(texte for texte, _ in vus["boutons"])

    # Qt lays them out one above the other: the default button, then Annuler.
    lu = attendre_texte(lire, lambda lu: lu == "Enregistrer | Annuler",
                        "the save dialog's buttons to read Enregistrer, Annuler")
    etape("the measurements' save dialog, Qt's own: its buttons read '%s'" % lu)
    annuler = vus["boutons"][1][1]
    cliquer(dialogue, annuler[0] + annuler[2] // 2, annuler[1] + annuler[3] // 2)
    attendre(lambda: not fenetres("mivor.exe", TITRE_ENREGISTREMENT), "the save dialog closed by Annuler", DELAI)
    egal(mesures_enregistrees(wine), avant, "measurement files after Annuler")
    xdotool("windowfocus", "--sync", acquisition)
    xdotool("key", "alt+F4")
    attendre(lambda: not fenetres("mivor.exe", TITRE_ACQUISITION), "the acquisition window closed", DELAI)
    etape("Annuler closed it, nothing saved")


def mivor_sous_wine(wine, mivor_exe, brancher, linux):
    """brancher() starts a box on COM1's link and returns it."""
    boitier = brancher()
    debut = time.monotonic()
    mivor = wine.lancer(mivor_exe)
    try:
        fenetre = attendre_fenetre(mivor, "mivor.exe", "mivor.exe")
        etape("main window shown %.2f s after the start (the Linux build: %.2f s)"
              % (time.monotonic() - debut, linux[1]))
        egal(boitier.attendre_octets(2, DELAI), [0, 0], "bytes at start-up on COM1")
        principale = attendre_lecture(fenetre, "mivor.exe")
        comparer(linux[0], principale)
        etape("the box's reading %d shown; the controls where the Linux build has them" % LECTURE)

        principale.cliquer_zone(BIT_3_SORTIE)
        egal(boitier.attendre_octets(3, DELAI), [0, 0, 8], "bytes after clicking output bit 3")
        etape("a click on output bit 3 sent 8")

        # The cable pulled, then plugged back: the program says so once, finds
        # the box again by itself and gives it back the output it had.
        boitier.arreter()
        texte = attendre_message("n'est plus connecté.", "the message for the pulled box")
        etape("the box pulled: '%s'" % texte)
        boitier = brancher()
        egal(boitier.attendre_octets(1, DELAI), [8], "bytes to the box plugged back")
        attendre_lecture(fenetre, "mivor.exe with the box plugged back")
        etape("the box plugged back: its reading shown, the output 8 given back")

        dialogue_enregistrement(wine, fenetre)

        cliquer_menu(fenetre, "Port")
        xdotool("key", "Down", "Down", "Down", "Return")
        texte = attendre_message("n'existe pas sur cet ordinateur.", "the message for Com3")
        etape("Com3 with nothing behind it: '%s'" % texte)

        avant = len(boitier.octets())
        cliquer_menu(fenetre, "Quitter")
        try:
            attendre(lambda: mivor.poll() is not None, "mivor.exe to end after Quitter", DELAI)
        except AssertionError as erreur:
            raise AssertionError("%s; its windows shown: %s" % (erreur, titres_mivor())) from None
        egal(mivor.returncode, 0, "exit code of mivor.exe")
        egal(boitier.apres_la_fin(avant), [], "bytes sent by Quitter")
        etape("Quitter ended it")
    finally:
        if mivor.poll() is None:
            mivor.kill()
            mivor.wait(DELAI)


def sans_accents(texte):
    """What tesseract's English model reads of French: the letters, some of
    their accents lost."""
    return "".join(lettre for lettre in unicodedata.normalize("NFD", texte) if not unicodedata.combining(lettre))


def lire_fenetre(fenetre):
    image = Image(fenetre)
    return " ".join(image.lire((0, 0, image.largeur, image.hauteur)).split())


def programmer_sous_wine(wine, mivor_exe, carte, debit):
    """A blank board on COM1 whose bootloader listens at debit baud: the
    window "Programmer la carte" from the main window's keyboard writes the
    firmware through wine's COM port, and the main window then reads the
    firmware's readings at 9600 baud, without a restart."""
    debut_essai = time.monotonic()
    mivor = wine.lancer(mivor_exe)
    try:
        fenetre = attendre_fenetre(mivor, "mivor.exe", "mivor.exe")
        xdotool("windowfocus", "--sync", fenetre)
        # The Port menu, then up from its first item to its last.
        xdotool("key", "alt", "Down", "Up", "Return")
        programmation = attendre(lambda: fenetres("mivor.exe", TITRE_PROGRAMMATION), "the programming window",
                                 DELAI)[-1]
        # The message of success; tesseract reads the accent of "prête" as
        # it likes.
        reussite = re.compile("Micrologicielecritetverifie:lacarteestpr.{0,2}te")

        def dit_reussite(lu):
            return reussite.search(simplifie(sans_accents(lu)))

        # Painted, and nothing told of the board yet.
        lu = attendre_texte(lambda: lire_fenetre(programmation),
                            lambda lu: "Programmer" in lu and "Carte de type Uno (16 MHz)" in lu,
                            "the programming window painted")
        if dit_reussite(lu):
            raise AssertionError("the board is said ready before any programming: '%s'" % lu)
        # Programmer is the default button.
        xdotool("windowfocus", "--sync", programmation)
        debut = time.monotonic()
        xdotool("key", "Return")
        lu = attendre_texte(lambda: lire_fenetre(programmation), dit_reussite,
                            "the programming window to say 'Micrologiciel écrit et vérifié : la carte est prête.'")
        etape("the blank board on COM1, its bootloader at %d baud, programmed through the window in %.1f s: '%s'"
              % (debit, time.monotonic() - debut, lu))
        xdotool("windowfocus", "--sync", programmation)
        xdotool("key", "Escape")
        attendre(lambda: not fenetres("mivor.exe", TITRE_PROGRAMMATION), "the programming window closed", DELAI)

        principale = attendre_lecture(fenetre, "mivor.exe after programming the board", LECTURE_CARTE)
        etape("the main window reads the firmware's %d, %.1f s after Programmer"
              % (LECTURE_CARTE, time.monotonic() - debut))
        principale.cliquer_zone(BIT_3_SORTIE)
        attendre(lambda: carte.octets()[-1:] == [8], "the firmware to put 8 on its DAC", DELAI)
        etape("a click on output bit 3 put 8 on the firmware's DAC")

        cliquer_menu(fenetre, "Quitter")
        attendre(lambda: mivor.poll() is not None, "mivor.exe to end after Quitter", DELAI)
        egal(mivor.returncode, 0, "exit code of mivor.exe")
        etape("programming a blank board at %d baud under wine took %.1f s in all"
              % (debit, time.monotonic() - debut_essai))
    finally:
        if mivor.poll() is None:
            mivor.kill()
            mivor.wait(DELAI)


def verifier_installation(wine, dossier_windows):
    """One Mivor installed, into dossier_windows: its program and
    uninstaller, one uninstall entry naming that folder, the two Start menu
    shortcuts. Returns the installed files, from the folder."""
    installe = wine.unix(dossier_windows)
    for fichier in ("mivor.exe", "desinstaller.exe"):
        if not os.path.isfile(os.path.join(installe, fichier)):
            raise AssertionError("no %s in %s" % (fichier, dossier_windows))
    egal(wine.installations(), [dossier_windows], "the uninstall entries' folders")
    egal(wine.raccourcis(), sorted([RACCOURCI, RACCOURCI_VIDEOPROJECTEUR]), "the shortcuts to Mivor")
    # A shortcut holds its target's path and its arguments in the ANSI or
    # UTF-16 form.
    cible = dossier_windows + "\\mivor.exe"
    for chemin, arguments in ((RACCOURCI, None), (RACCOURCI_VIDEOPROJECTEUR, ARGUMENTS_VIDEOPROJECTEUR)):
        with open(os.path.join(wine.c, chemin), "rb") as raccourci:
            contenu = raccourci.read()
        for attendu in filter(None, (cible, arguments)):
            if not any(attendu.encode(codage) in contenu for codage in ("ascii", "utf-16-le")):
                raise AssertionError("the shortcut %s does not hold %s" % (chemin, attendu))
    with open(os.path.join(wine.c, RACCOURCI), "rb") as raccourci:
        if any(ARGUMENTS_VIDEOPROJECTEUR.encode(codage) in raccourci.read() for codage in ("ascii", "utf-16-le")):
            raise AssertionError("the shortcut %s starts the projector's scale" % RACCOURCI)
    return {os.path.relpath(os.path.join(sous_dossier, nom), installe)
            for sous_dossier, _, noms in os.walk(installe) for nom in noms}


def main(build, installateur, dossier):
    ports = [os.path.join(dossier, "com%d" % numero) for numero in range(1, 5)]
    for chemin in ports[1:]:
        port_sans_peripherique(chemin)
    wine = Wine(dossier)
    try:
        debut = time.monotonic()
        wine.amorcer(ports)
        etape("prefix booted in %.1f s, COM1 to COM4 as set" % (time.monotonic() - debut))

        linux = fenetre_linux(build, os.path.join(dossier, "linux"))

        avant = wine.fichiers()
        wine.executer(installateur, "/S")
        installes = verifier_installation(wine, DOSSIER_DEFAUT)
        if "translations/qtbase_fr.qm" not in installes:
            raise AssertionError("the installer put no translations\\qtbase_fr.qm")
        etape("installed silently: %d files, the Start menu's two shortcuts, the uninstaller registered"
              % len(wine.fichiers() - avant))

        wine.verifier_ports(ports)
        boitiers = []

        def brancher():
            dossier_boitier = os.path.join(dossier, "boitier%d" % len(boitiers))
            os.makedirs(dossier_boitier)
            boitiers.append(Boitier(os.path.join(build, "tools", "boitier", "mivor-boitier"), dossier_boitier,
                                    "fixe:%d" % LECTURE, ["--lien", ports[0]]))
            return boitiers[-1]

        try:
            mivor_sous_wine(wine, os.path.join(wine.unix(DOSSIER_DEFAUT), "mivor.exe"), brancher, linux)
        finally:
            for boitier in boitiers:
                boitier.arreter()

        # Optiboot at 115200 baud, found at the first opening; an older
        # bootloader at 57600, found once the port is opened again at the
        # second speed.
        chargeurs = {115200: [], 57600: ["--chargeur", os.path.join(build, "firmware", "chargeur-16mhz-57600.hex")]}
        for debit, options in chargeurs.items():
            dossier_carte = os.path.join(dossier, "carte-%d" % debit)
            os.makedirs(dossier_carte)
            carte = Boitier(os.path.join(build, "tools", "boitier-avr", "mivor-boitier-avr"), dossier_carte,
                            "fixe:%d" % LECTURE_CARTE, ["--vierge", "--lien", ports[0], *options])
            try:
                programmer_sous_wine(wine, os.path.join(wine.unix(DOSSIER_DEFAUT), "mivor.exe"), carte, debit)
            finally:
                carte.arreter()

        # An upgrade chosen into another folder: the first installation is
        # uninstalled by its own uninstaller, then the folder remembered is
        # the new one.
        wine.executer(installateur, "/S", "/D=" + AUTRE_DOSSIER)
        egal(verifier_installation(wine, AUTRE_DOSSIER), installes, "files installed into " + AUTRE_DOSSIER)
        if os.path.exists(wine.unix(DOSSIER_DEFAUT)):
            raise AssertionError("the first installation's folder is left: " + DOSSIER_DEFAUT)
        etape("installed again into %s: the first installation and its folder gone, two shortcuts, one entry"
              % AUTRE_DOSSIER)
        wine.executer(installateur, "/S")
        egal(verifier_installation(wine, AUTRE_DOSSIER), installes, "files installed again into " + AUTRE_DOSSIER)
        if os.path.exists(wine.unix(DOSSIER_DEFAUT)):
            raise AssertionError("installed again into " + DOSSIER_DEFAUT)
        etape("installed again without /D: into %s, remembered, in place" % AUTRE_DOSSIER)

        dossiers = [wine.unix(DOSSIER_DEFAUT), wine.unix(AUTRE_DOSSIER)]
        installe = wine.unix(AUTRE_DOSSIER)
        wine.executer(os.path.join(installe, "desinstaller.exe"), "/S")
        # The uninstaller runs from a copy of itself, which it starts and
        # leaves to work.
        attendre(lambda: not os.path.exists(installe), "the uninstaller to remove " + installe, DELAI)
        restes = sorted(os.path.relpath(os.path.join(dossier_installe, fichier), wine.c)
                        for dossier_installe in dossiers for fichier in installes
                        if os.path.exists(os.path.join(dossier_installe, fichier)))
        restes += wine.raccourcis() + wine.installations()
        if restes:
            raise AssertionError("left after uninstalling: " + ", ".join(restes))
        etape("uninstalled silently, nothing left")
    finally:
        wine.arreter()
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
