"""Drives the real mivor through the accessibility bus, as a screen reader
does, with the box simulator on Com1. Every wait is a poll with a deadline."""

import os
import re
import selectors
import subprocess
import tempfile
import time
import tty
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

DELAI = 10.0
PAS = 0.02
# Written on the line once the program has ended: whatever the program sent
# before, the box has taken first.
MARQUE = 0xA5
# A box that restarts as its port opens drops what comes during its
# bootloader (about 0.5 s): the mark is written again until it shows.
REPRISE_MARQUE = 0.25


def attendre(condition, quoi, delai=DELAI):
    """Polls condition until it returns something true; fails after delai."""
    fin = time.monotonic() + delai
    while True:
        # Events from the bus (windows and applications coming and going)
        # are handled here, so that what libatspi keeps stays fresh; a bounded
        # number, so that a flood of them cannot hold the poll.
        for _ in range(1000):
            if not GLib.MainContext.default().iteration(False):
                break
        resultat = condition()
        if resultat:
            return resultat
        if time.monotonic() > fin:
            raise AssertionError("still waiting after %.0f s for %s" % (delai, quoi))
        time.sleep(PAS)


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True, stdout=subprocess.DEVNULL)


class Boitier:
    """A box program on a pseudo-terminal, logging every byte it puts on its
    DAC: mivor-boitier, or mivor-boitier-avr, which takes bytes only as fast
    as 9600 baud carries them."""

    def __init__(self, programme, dossier, entree, options=()):
        self.redemarre = "--redemarrage" in options
        self.journal = os.path.join(dossier, "journal")
        commande = [programme, "--journal", self.journal, *options]
        commande += ["--silence"] if entree is None else ["--entree", entree]
        self.processus = subprocess.Popen(commande, stdout=subprocess.PIPE, text=True)
        self.esclave = self._lire_chemin()
        # A box is hardware of its own, which the computer's load does not
        # slow: where the system allows it, the program runs before any other.
        try:
            os.sched_setscheduler(self.processus.pid, os.SCHED_FIFO,
                                  os.sched_param(os.sched_get_priority_min(os.SCHED_FIFO)))
        except OSError:
            pass

    def _lire_chemin(self):
        with selectors.DefaultSelector() as attente:
            attente.register(self.processus.stdout, selectors.EVENT_READ)
            if not attente.select(DELAI):
                raise AssertionError("the simulator printed no slave path")
        return self.processus.stdout.readline().strip()

    def entrees(self):
        """Every byte logged so far, with the box's own time."""
        try:
            with open(self.journal) as journal:
                return [(float(ligne.split()[0]), int(ligne.split()[1])) for ligne in journal if ligne.endswith("\n")]
        except FileNotFoundError:
            return []

    def octets(self):
        return [valeur for _, valeur in self.entrees()]

    def attendre_octets(self, nombre, delai=DELAI):
        """Waits until at least nombre bytes have arrived, then returns them all."""
        attendre(lambda: len(self.octets()) >= nombre, "%d bytes on the line" % nombre, delai)
        return self.octets()

    def attendre_calme(self, duree, delai=DELAI):
        """Waits until no byte has arrived for duree seconds, then returns them all."""
        vus = {"nombre": -1, "depuis": 0.0}

        def calme():
            nombre = len(self.octets())
            if nombre != vus["nombre"]:
                vus.update(nombre=nombre, depuis=time.monotonic())
            return time.monotonic() - vus["depuis"] >= duree

        attendre(calme, "the line to fall quiet", delai)
        return self.octets()

    def apres_la_fin(self, avant):
        """Once the program has ended: the bytes logged after the first avant,
        up to a mark written on the line now. A box that restarts as the line
        opens puts its power-on 0 just before the mark; it is left out."""
        ligne = os.open(self.esclave, os.O_RDWR | os.O_NOCTTY)
        try:
            tty.setraw(ligne)
            ecrite = {"a": 0.0}

            def marquee():
                if time.monotonic() - ecrite["a"] >= REPRISE_MARQUE:
                    os.write(ligne, bytes([MARQUE]))
                    ecrite["a"] = time.monotonic()
                octets = self.octets()[avant:]
                # In a tuple: no byte before the mark is an answer too.
                return (octets[:octets.index(MARQUE)],) if MARQUE in octets else None

            (octets,) = attendre(marquee, "the mark on the line")
        finally:
            os.close(ligne)
        if self.redemarre and octets[-1:] == [0]:
            octets = octets[:-1]
        return octets

    def arreter(self):
        self.processus.terminate()
        self.processus.wait(DELAI)


def chercher(racine, role, nom):
    if racine is None:
        return None
    if racine.get_role_name() == role and racine.get_name() == nom:
        return racine
    for i in range(racine.get_child_count()):
        trouve = chercher(racine.get_child_at_index(i), role, nom)
        if trouve:
            return trouve
    return None


def tient_dans(item, barre):
    """True when the item lies wholly inside the bar."""
    zone_item = item.get_extents(Atspi.CoordType.SCREEN)
    zone_barre = barre.get_extents(Atspi.CoordType.SCREEN)
    return zone_item.x + zone_item.width <= zone_barre.x + zone_barre.width


def etats(objet):
    return {etat.value_nick for etat in objet.get_state_set().get_states()}


def texte(objet):
    return Atspi.Text.get_text(objet, 0, -1)


class Mivor:
    """The program, started with Com1 on the simulator and the other ports
    absent, with settings of its own; a variable given as None is left unset."""

    def __init__(self, programme, boitier, reglages, **variables):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.update(
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            LC_ALL="C.UTF-8",
            XDG_CONFIG_HOME=reglages,
            MIVOR_COM1=boitier.esclave,
            MIVOR_COM2="/nonexistent/mivor-com2",
            MIVOR_COM3="/nonexistent/mivor-com3",
            MIVOR_COM4="/nonexistent/mivor-com4",
        )
        for nom, valeur in variables.items():
            if valeur is None:
                env.pop(nom, None)
            else:
                env[nom] = valeur
        self.processus = subprocess.Popen([programme], env=env)
        self._connus = {}
        self.application = attendre(self._application, "mivor on the accessibility bus")

    def _application(self):
        if self.processus.poll() is not None:
            raise AssertionError("mivor ended at start-up with code %d" % self.processus.returncode)
        bureau = Atspi.get_desktop(0)
        bureau.clear_cache()
        for i in range(bureau.get_child_count()):
            application = bureau.get_child_at_index(i)
            if application is not None and application.get_process_id() == self.processus.pid:
                return application
        return None

    def trouver(self, role, nom, dans=None, delai=DELAI, montre=True):
        """Waits for a control by role and accessible name, showing on screen
        unless montre is false (an item of a closed menu)."""
        cle = (role, nom, dans.path if dans else None)

        def present(objet):
            if objet is None:
                return None
            vus = etats(objet)
            return objet if "defunct" not in vus and (not montre or "showing" in vus) else None

        def cherche():
            # A walk of the whole tree costs many calls on the bus: a control
            # found once is asked again directly while it lives.
            objet = present(self._connus.get(cle))
            if objet is None:
                racine = dans or self.application
                racine.clear_cache()
                objet = present(chercher(racine, role, nom))
            if objet is not None:
                self._connus[cle] = objet
            return objet

        return attendre(cherche, "%s '%s'" % (role, nom), delai)

    def fenetre(self, titre, delai=DELAI):
        """Waits for a top-level window, dialog or frame, by its title."""
        return attendre(lambda: self._fenetre_ouverte(titre), "window '%s'" % titre, delai)

    def _fenetre_ouverte(self, titre):
        """The showing top-level window with that title; windows are the
        application's own children."""
        self.application.clear_cache()
        for i in range(self.application.get_child_count()):
            fenetre = self.application.get_child_at_index(i)
            if fenetre is not None and fenetre.get_name() == titre and "showing" in etats(fenetre):
                return fenetre
        return None

    def fermee(self, titre):
        return self._fenetre_ouverte(titre) is None

    def attendre_texte(self, role, nom, attendu, dans=None):
        objet = self.trouver(role, nom, dans)
        attendre(lambda: texte(objet) == attendu,
                 "%s '%s' to read '%s' (reads '%s')" % (role, nom, attendu, texte(objet)))

    def actionner(self, objet, action="Press"):
        """Runs an accessible action; for actions that open no modal window."""
        for i in range(objet.get_n_actions()):
            if objet.get_action_name(i) == action:
                objet.do_action(i)
                return
        raise AssertionError("%s '%s' has no action %s" % (objet.get_role_name(), objet.get_name(), action))

    def cliquer(self, objet, pause=True):
        """A mouse click at the middle of a control: never blocks on a modal
        window. No --sync: it waits for a motion, and there is none when the
        pointer already stands there. xdotool pauses 100 ms after the click
        unless pause is false, for a case that times what the click does."""
        zone = objet.get_extents(Atspi.CoordType.SCREEN)
        delai = [] if pause else ["--delay", 0]
        xdotool("mousemove", zone.x + zone.width // 2, zone.y + zone.height // 2, "click", *delai, 1)

    def choisir(self, fenetre, *chemin):
        """Opens a menu path with the mouse, the way a person does, item by item."""
        for nom in chemin:
            item = self.trouver("menu item", nom, fenetre)
            barre = item.get_parent()
            if barre.get_role_name() == "menu bar" and not tient_dans(item, barre):
                raise AssertionError("'%s' lies behind the menu bar's extension button, out of a "
                                     "screen reader's reach" % nom)
            self.cliquer(item)

    def focaliser(self, titre):
        """Gives the keyboard focus to the top-level window with that title."""
        fenetres = attendre(lambda: self._fenetres_x(titre), "X window '%s'" % titre)
        xdotool("windowfocus", "--sync", fenetres[-1])

    def _fenetres_x(self, titre):
        sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.processus.pid),
                                 "--name", "^%s$" % titre], capture_output=True, text=True)
        return sortie.stdout.split()

    def classe_x(self, titre):
        """The WM_CLASS of its X window with that title, instance then class,
        as written (xdotool would match it ignoring case)."""
        fenetres = attendre(lambda: self._fenetres_x(titre), "X window '%s'" % titre)
        sortie = subprocess.run(["xprop", "-id", fenetres[-1], "WM_CLASS"], capture_output=True, text=True,
                                check=True).stdout
        return re.findall(r'"((?:[^"\\]|\\.)*)"', sortie)

    def attendre_fin(self, delai=DELAI):
        fin = time.monotonic() + delai
        while self.processus.poll() is None:
            if time.monotonic() > fin:
                raise AssertionError("mivor still running after Quitter")
            time.sleep(PAS)
        return self.processus.returncode

    def tuer(self):
        if self.processus.poll() is None:
            self.processus.kill()
            self.processus.wait(DELAI)


ENTREE_DE_BUREAU = "org.mivor.Mivor.desktop"


class Programmes:
    """The programs under test and mivor's desktop entry: built in a build
    folder, or installed."""

    def __init__(self, mivor, boitier, boitier_avr, bureau):
        self.mivor = mivor
        self.boitier = boitier
        self.boitier_avr = boitier_avr
        self.bureau = bureau

    @classmethod
    def construits(cls, build):
        return cls(os.path.join(build, "mivor"), os.path.join(build, "tools", "boitier", "mivor-boitier"),
                   os.path.join(build, "tools", "boitier-avr", "mivor-boitier-avr"),
                   os.path.join(build, "resources", "bureau", ENTREE_DE_BUREAU))

    @classmethod
    def installes(cls):
        return cls("/usr/bin/mivor", "/usr/bin/mivor-boitier", "/usr/bin/mivor-boitier-avr",
                   os.path.join("/usr/share/applications", ENTREE_DE_BUREAU))


class Banc:
    """One box program and one mivor for one case, cleaned up afterwards:
    the simulator, or with avr the emulated box running the firmware."""

    def __init__(self, programmes, entree=None, avr=False, options=(), **variables):
        self.dossier = tempfile.TemporaryDirectory(prefix="mivor-e2e-")
        self.reglages = os.path.join(self.dossier.name, "reglages")
        programme = programmes.boitier_avr if avr else programmes.boitier
        self.boitier = Boitier(programme, self.dossier.name, entree, options)
        try:
            self.mivor = Mivor(programmes.mivor, self.boitier, self.reglages, **variables)
        except BaseException:
            self.boitier.arreter()
            self.dossier.cleanup()
            raise

    def __enter__(self):
        return self.mivor, self.boitier

    def __exit__(self, *erreur):
        self.mivor.tuer()
        self.boitier.arreter()
        self.dossier.cleanup()
        return False
