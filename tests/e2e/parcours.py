"""End-to-end cases: a person working mivor through a screen reader, the box
simulator on Com1 recording what reaches the line."""

import math
import os
import re
import subprocess
import selectors
import sys
import tempfile
import time
import traceback
import tty

from pilote import Atspi, Banc, Boitier, Mivor, Programmes, attendre, etats, texte, xdotool

GENERATEUR = "Conversion Numérique - Analogique"
DELAI_XCLIP = 10
ACQUISITION = "Conversion Analogique - Numérique"
CARACTERISTIQUE = "Caractéristique de transfert"
# What follows at once on the emulated box paced at 9600 baud, or from the
# once-a-second watch for a box coming back, gets as long as the Qt tests
# give it.
DELAI_REACTION = 3


def egal(obtenu, attendu, quoi):
    if obtenu != attendu:
        raise AssertionError("%s: got %r, expected %r" % (quoi, obtenu, attendu))


def bits(valeur):
    return [str((valeur >> i) & 1) for i in range(8)]


def sinus_par_defaut():
    """The generator's table at load, as bytes: 280 minus each sample."""
    return [280 - round(math.sin((x - 29.5 + 128) / 47.55) * 127 + 153) for x in range(51, 351)]


def quitter(mivor, boitier):
    """Quitter: the program ends by itself and sends nothing more. Returns
    the bytes of the whole session."""
    avant = len(boitier.octets())
    mivor.choisir(mivor.fenetre("Mivor"), "Quitter")
    egal(mivor.attendre_fin(), 0, "exit code")
    egal(boitier.apres_la_fin(avant), [], "bytes sent by Quitter")
    return boitier.octets()[:avant]


def verifier_sortie(mivor, valeur, tension):
    mivor.attendre_texte("text", "Valeur décimale de sortie", str(valeur))
    mivor.attendre_texte("text", "Tension de sortie (V)", tension)
    for i, chiffre in enumerate(bits(valeur)):
        cellule = mivor.trouver("check box", "Bit %d de la sortie" % i)
        egal("checked" in etats(cellule), chiffre == "1", "bit %d of the output checked" % i)
        egal(texte(mivor.trouver("text", "Chiffre du bit %d de la sortie" % i)), chiffre, "output bit %d" % i)
    egal(Atspi.Value.get_current_value(mivor.trouver("slider", "Curseur de valeur décimale")), float(valeur),
         "decimal slider")


def demarrage(programmes):
    with Banc(programmes) as (mivor, boitier):
        principale = mivor.fenetre("Mivor")
        egal(boitier.attendre_octets(2), [0, 0], "bytes at start-up")
        for etiquette in ("DAC 08", "ADC 0804", "10V maxi", "Attention 5V maxi"):
            mivor.trouver("label", etiquette, principale)
        verifier_sortie(mivor, 0, "0")
        egal(Atspi.Value.get_current_value(mivor.trouver("slider", "Curseur de tension")), 0.0, "voltage slider")
        for nom in ["Valeur décimale d'entrée", "Tension d'entrée (V)"] + ["Bit %d de l'entrée" % i for i in range(8)]:
            egal(texte(mivor.trouver("text", nom)), "", nom + " before any byte")
        egal("checked" in etats(mivor.trouver("menu item", "Com1", principale, montre=False)), True, "Com1 checked")
        egal(quitter(mivor, boitier), [0, 0], "bytes of the whole session")


def demarrage_entree_de_bureau(programmes):
    """On X11 the dock matches the window's class to its entry's StartupWMClass
    and shows the entry's icon."""
    with open(programmes.bureau, encoding="utf-8") as entree:
        classes = [ligne.strip().split("=", 1)[1] for ligne in entree if ligne.startswith("StartupWMClass=")]
    egal(len(classes), 1, "StartupWMClass lines in %s" % programmes.bureau)
    with Banc(programmes) as (mivor, boitier):
        mivor.fenetre("Mivor")
        egal(mivor.classe_x("Mivor")[1:], classes, "X11 class of the main window")
        quitter(mivor, boitier)


def reception(valeur, tension):
    def cas(programmes):
        with Banc(programmes, "fixe:%d" % valeur) as (mivor, boitier):
            mivor.attendre_texte("text", "Valeur décimale d'entrée", str(valeur))
            mivor.attendre_texte("text", "Tension d'entrée (V)", tension)
            for i, chiffre in enumerate(bits(valeur)):
                mivor.attendre_texte("text", "Bit %d de l'entrée" % i, chiffre)
            quitter(mivor, boitier)

    return cas


# A screen reader speaks one value at a time: told of a changing input a few
# times a second, it can follow.
ANNONCES_PAR_SECONDE_MAX = 5
DUREE_ANNONCES = 3


def reception_annoncee(programmes):
    """An input that changes at every reading (a 2 Hz sine at 960 readings a
    second): a screen reader is told of the decimal box a few times a second,
    not at every reading, and once the readings stop the last text it was told
    is the one the box shows."""
    with Banc(programmes, "sinus:2") as (mivor, boitier):
        boite = mivor.trouver("text", "Valeur décimale d'entrée")
        entendus = []

        def entendre(evenement):
            source = evenement.source
            if source is not None and source.get_role_name() == "text" and source.get_name() == boite.get_name():
                entendus.append(evenement.any_data)

        ecoute = Atspi.EventListener.new(entendre)
        ecoute.register("object:text-changed:insert")
        try:
            debut = time.monotonic()
            attendre(lambda: time.monotonic() - debut >= DUREE_ANNONCES, "%d s of readings" % DUREE_ANNONCES)
            boitier.arreter()
            attendre(lambda: entendus and entendus[-1] == texte(boite), "the last text told to be the one shown")
            duree = time.monotonic() - debut
        finally:
            ecoute.deregister("object:text-changed:insert")
        if len(entendus) > ANNONCES_PAR_SECONDE_MAX * duree + 1:
            raise AssertionError("told %d times in %.1f s" % (len(entendus), duree))
        if len(entendus) < DUREE_ANNONCES:
            raise AssertionError("told only %d times in %.1f s of a changing input" % (len(entendus), duree))


def cliquer_poignee(curseur, valeur, maximum):
    """A click on the handle of a slider that stands at valeur: the handle of
    a slider from 0 to maximum stands at about valeur/maximum of its width."""
    zone = curseur.get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", zone.x + zone.width * valeur // maximum, zone.y + zone.height // 2, "click", 1)


def poser_curseur(curseur, valeur, maximum):
    """Moves a slider over the bus, which raises no release, then releases
    the mouse on its handle."""
    Atspi.Value.set_current_value(curseur, float(valeur))
    attendre(lambda: Atspi.Value.get_current_value(curseur) == float(valeur), "the slider at %d" % valeur)
    cliquer_poignee(curseur, valeur, maximum)


def curseur_decimal(programmes):
    with Banc(programmes) as (mivor, boitier):
        boitier.attendre_octets(2)
        curseur = mivor.trouver("slider", "Curseur de valeur décimale")
        poser_curseur(curseur, 200, 255)
        egal(boitier.attendre_octets(3), [0, 0, 200], "bytes after the release")
        verifier_sortie(mivor, 200, "7.84")
        egal(Atspi.Value.get_current_value(mivor.trouver("slider", "Curseur de tension")), 784.0, "voltage slider")

        # The keyboard path: an arrow key, then Tab away from the slider.
        mivor.focaliser("Mivor")
        xdotool("key", "Right")
        attendre(lambda: Atspi.Value.get_current_value(curseur) == 201.0, "the slider at 201")
        xdotool("key", "Tab")
        egal(boitier.attendre_octets(4), [0, 0, 200, 201], "bytes after leaving the slider")
        verifier_sortie(mivor, 201, "7.88")
        quitter(mivor, boitier)


def curseur_tension(programmes):
    """A click on the voltage slider's handle, where the program put it, keeps the value."""
    with Banc(programmes) as (mivor, boitier):
        boitier.attendre_octets(2)
        poser_curseur(mivor.trouver("slider", "Curseur de valeur décimale"), 127, 255)
        egal(boitier.attendre_octets(3), [0, 0, 127], "bytes after the decimal slider")
        tension = mivor.trouver("slider", "Curseur de tension")
        attendre(lambda: Atspi.Value.get_current_value(tension) == 498.0, "the voltage slider at 498")
        cliquer_poignee(tension, 498, 1000)
        # The decimal slider sends again as it loses the focus, then the release.
        egal(boitier.attendre_octets(5), [0, 0, 127, 127, 127], "bytes after a click on the voltage handle")
        verifier_sortie(mivor, 127, "4.98")
        quitter(mivor, boitier)


def cellules_bits(programmes):
    with Banc(programmes) as (mivor, boitier):
        boitier.attendre_octets(2)
        mivor.cliquer(mivor.trouver("check box", "Bit 3 de la sortie"))
        egal(boitier.attendre_octets(3), [0, 0, 8], "bytes after clicking bit 3")
        verifier_sortie(mivor, 8, "0.31")

        mivor.focaliser("Mivor")
        Atspi.Component.grab_focus(mivor.trouver("check box", "Bit 7 de la sortie"))
        attendre(lambda: "focused" in etats(mivor.trouver("check box", "Bit 7 de la sortie")), "focus on bit 7")
        xdotool("key", "space")
        egal(boitier.attendre_octets(4), [0, 0, 8, 136], "bytes after Space on bit 7")

        mivor.actionner(mivor.trouver("check box", "Bit 0 de la sortie"), "Toggle")
        egal(boitier.attendre_octets(5), [0, 0, 8, 136, 137], "bytes after toggling bit 0")
        verifier_sortie(mivor, 137, "5.37")
        quitter(mivor, boitier)


def tabulation(programmes):
    """Tab goes over the controls from left to right; the displays are no
    stops, yet a screen reader reads them."""
    with Banc(programmes, "fixe:100") as (mivor, boitier):
        boitier.attendre_octets(2)
        mivor.attendre_texte("text", "Valeur décimale d'entrée", "100")
        mivor.focaliser("Mivor")
        arrets = [("check box", "Bit %d de la sortie" % i) for i in range(8)]
        arrets += [("slider", "Curseur de valeur décimale"), ("push button", "Aide"),
                   ("slider", "Curseur de tension"), ("check box", "Bit 0 de la sortie")]
        premier = mivor.trouver(*arrets[0])
        attendre(lambda: "focused" in etats(premier), "the focus on bit 0 at start")
        for role, nom in arrets[1:]:
            xdotool("key", "Tab")
            arret = mivor.trouver(role, nom)
            attendre(lambda: "focused" in etats(arret), "the focus on %s '%s'" % (role, nom))
        lus = {"Valeur décimale d'entrée": "100", "Tension d'entrée (V)": "1.960784",
               "Valeur décimale de sortie": "0", "Tension de sortie (V)": "0"}
        lus.update(("Bit %d de l'entrée" % i, chiffre) for i, chiffre in enumerate(bits(100)))
        for nom, attendu in lus.items():
            affichage = mivor.trouver("text", nom)
            egal(texte(affichage), attendu, nom)
            egal("focusable" in etats(affichage), True, nom + " focusable by a click")
        quitter(mivor, boitier)


def ouvrir_generateur(mivor, boitier):
    avant = len(boitier.attendre_octets(2))
    mivor.choisir(mivor.fenetre("Mivor"), "Conversion Numérique-Analogique")
    generateur = mivor.fenetre(GENERATEUR)
    egal(boitier.attendre_octets(avant + 1)[avant:], [0], "byte sent when the generator opens")
    return generateur


def envoyer_vite(mivor, boitier, generateur, attendus):
    avant = len(boitier.octets())
    mivor.actionner(mivor.trouver("push button", "Envoyer", generateur))
    boitier.attendre_octets(avant + len(attendus))
    attendre(lambda: "enabled" in etats(mivor.trouver("push button", "Envoyer", generateur)),
             "Envoyer enabled again")
    egal(boitier.octets()[avant:], attendus, "bytes played at maximum speed")


def generateur_carre(programmes):
    with Banc(programmes) as (mivor, boitier):
        generateur = ouvrir_generateur(mivor, boitier)
        mivor.choisir(generateur, "Signaux  ", "Carré")
        mivor.choisir(generateur, "Réglages  ", "Vitesse maximale")
        attendre(lambda: "Vitesse maximale" in texte(mivor.trouver("text", "Ligne d'état", generateur)),
                 "the status line in maximum speed")
        envoyer_vite(mivor, boitier, generateur, [255] * 150 + [0] * 150)
        mivor.choisir(generateur, "Quitter")
        attendre(lambda: mivor.fermee(GENERATEUR), "the generator closed")
        quitter(mivor, boitier)


def generateur_entree(programmes):
    """Enter right after opening the generator plays the table on the timer."""
    with Banc(programmes) as (mivor, boitier):
        generateur = ouvrir_generateur(mivor, boitier)
        avant = len(boitier.octets())
        mivor.focaliser(GENERATEUR)
        xdotool("key", "Return")
        egal(boitier.attendre_octets(avant + 300)[avant:], sinus_par_defaut(), "bytes played after Enter")
        mivor.choisir(generateur, "Quitter")
        attendre(lambda: mivor.fermee(GENERATEUR), "the generator closed")
        quitter(mivor, boitier)


def repeter(mivor, generateur, nombre):
    """Répétition, answered with nombre."""
    mivor.choisir(generateur, "Réglages  ", "Répétition")
    mivor.fenetre("Répétition du graphe")
    mivor.focaliser("Répétition du graphe")
    xdotool("type", str(nombre))
    xdotool("key", "Return")
    attendre(lambda: mivor.fermee("Répétition du graphe"), "the prompt closed")
    ligne = mivor.trouver("text", "Ligne d'état", generateur)
    attendre(lambda: texte(ligne).endswith("Répétition:  %d" % nombre), "the count in the status line")


def generateur_repetition(programmes):
    with Banc(programmes) as (mivor, boitier):
        generateur = ouvrir_generateur(mivor, boitier)
        mivor.choisir(generateur, "Réglages  ", "Répétition")
        invite = mivor.fenetre("Répétition du graphe")
        mivor.trouver("image", "Crayon", invite)
        reponse = mivor.trouver("text", "Réponse", invite)
        egal(texte(reponse), " 0", "count offered")
        mivor.focaliser("Répétition du graphe")
        xdotool("type", "30001")
        xdotool("key", "Return")
        attendre(lambda: texte(reponse) == " 0" and "showing" in etats(invite), "the prompt asked again")
        xdotool("type", "1")
        xdotool("key", "Return")
        attendre(lambda: mivor.fermee("Répétition du graphe"), "the prompt closed")
        ligne = mivor.trouver("text", "Ligne d'état", generateur)
        attendre(lambda: texte(ligne).endswith("Répétition:  1"), "the count in the status line")
        mivor.choisir(generateur, "Réglages  ", "Vitesse maximale")
        envoyer_vite(mivor, boitier, generateur, sinus_par_defaut() * 2)
        mivor.choisir(generateur, "Quitter")
        attendre(lambda: mivor.fermee(GENERATEUR), "the generator closed")
        quitter(mivor, boitier)


def acquisition(programmes):
    with Banc(programmes, "fixe:77") as (mivor, boitier):
        mivor.choisir(mivor.fenetre("Mivor"), "Conversion Analogique-Numérique")
        fenetre = mivor.fenetre(ACQUISITION)
        ligne = texte(mivor.trouver("text", "Ligne d'état", fenetre))
        egal(ligne, "Port: Com1    Résolution:  8 bits    Base de Temps: 1 seconde", "status line")
        mivor.attendre_texte("text", "Valeur décimale d'entrée", "77")
        mesure = mivor.trouver("push button", "Mesure", fenetre)
        arreter = mivor.trouver("push button", "Arrêter", fenetre)
        imprimer = mivor.trouver("push button", "Imprimer la courbe", fenetre)

        # Mesure is the default button. At 1 s the 500 points come at the
        # timer's pace: the run ends by itself.
        mivor.focaliser(ACQUISITION)
        xdotool("key", "Return")
        attendre(lambda: "enabled" in etats(imprimer) and "enabled" in etats(mesure), "the run at 1 s to end")
        egal("enabled" in etats(arreter), False, "Arrêter enabled after the run")

        # A click on the graph places cursor A; its readout is read where a
        # screen reader finds it. The status line stands 16 by 8 pixels from
        # the graph's corner.
        ligne_etat = mivor.trouver("text", "Ligne d'état", fenetre).get_extents(Atspi.CoordType.SCREEN)
        xdotool("mousemove", ligne_etat.x - 16 + 188, ligne_etat.y - 8 + 290, "click", 1)
        lecture = mivor.trouver("text", "Lecture du curseur", fenetre)
        attendre(lambda: texte(lecture).startswith("t = ")
                 and texte(lecture).endswith("  N = 77 (01001101)  U = 1.510 V"),
                 "the readout of cursor A (reads %r)" % texte(lecture))
        egal("read-only" in etats(lecture) or "editable" not in etats(lecture), True, "readout read-only")
        # Escape, on the graph the click focused, takes the cursor away.
        mivor.focaliser(ACQUISITION)
        xdotool("key", "Escape")
        attendre(lambda: "showing" not in etats(lecture) or "defunct" in etats(lecture), "the readout to go")

        mivor.choisir(fenetre, "Réglages", "Base de Temps", "10 s")
        attendre(lambda: texte(mivor.trouver("text", "Ligne d'état", fenetre)).endswith("10 secondes"),
                 "the 10 s base in the status line")
        mivor.actionner(mesure)
        attendre(lambda: "enabled" in etats(arreter) and "enabled" not in etats(mesure), "the run to start")
        mivor.actionner(arreter)
        attendre(lambda: "enabled" in etats(mesure) and "enabled" not in etats(arreter), "the run to stop")
        egal("enabled" in etats(imprimer), False, "Imprimer enabled after a stopped run")

        mivor.choisir(fenetre, "Quitter")
        attendre(lambda: mivor.fermee(ACQUISITION), "the acquisition window closed")
        quitter(mivor, boitier)


def fenetres_visibles(mivor):
    sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(mivor.processus.pid)],
                            capture_output=True, text=True)
    return sortie.stdout.split()


def presse_papiers():
    """The clipboard's text as another program reads it."""
    lu = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=DELAI_XCLIP)
    return lu.stdout.decode("utf-8").splitlines() if lu.returncode == 0 else []


def verifier_mesures(lignes, separateur, quoi):
    egal(lignes[:2], ["t%sN%sU" % (separateur, separateur), "s%s%sV" % (separateur, separateur)], quoi + " header")
    egal(len(lignes), 502, quoi + " lines")
    temps = []
    for ligne in lignes[2:]:
        t, n, u = ligne.split(separateur)
        egal((n, u), ("77", "1.510"), quoi + " row " + ligne)
        egal(len(t.partition(".")[2]), 4, quoi + " decimals of t in " + ligne)
        temps.append(float(t))
    egal(all(a < b for a, b in zip(temps, temps[1:])), True, quoi + " times strictly increasing")


def acquisition_exportation(programmes):
    """The save button: disabled until a run has ended; then the measurements
    copied for another program, and saved with Ctrl+S."""
    banc = Banc(programmes, "fixe:77")
    with banc as (mivor, boitier):
        mivor.choisir(mivor.fenetre("Mivor"), "Conversion Analogique-Numérique")
        fenetre = mivor.fenetre(ACQUISITION)
        enregistrer = mivor.trouver("push button", "Enregistrer ou copier les mesures", fenetre)
        egal("enabled" in etats(enregistrer), False, "the save button before a run")
        mivor.attendre_texte("text", "Valeur décimale d'entrée", "77")
        mivor.focaliser(ACQUISITION)
        xdotool("key", "Return")
        attendre(lambda: "enabled" in etats(enregistrer), "the save button after the run")

        # The menu opens under the button, in a window of its own; from the
        # keyboard, its second item.
        avant = len(fenetres_visibles(mivor))
        mivor.cliquer(enregistrer)
        attendre(lambda: len(fenetres_visibles(mivor)) > avant, "the menu of the save button")
        xdotool("key", "Down", "Down", "Return")
        verifier_mesures(attendre(presse_papiers, "measurements on the clipboard"), "\t", "clipboard")

        chemin = os.path.join(banc.dossier.name, "mesures.csv")
        mivor.focaliser(ACQUISITION)
        xdotool("key", "ctrl+s")
        mivor.fenetre("Enregistrer les mesures")
        mivor.focaliser("Enregistrer les mesures")
        xdotool("key", "ctrl+a")
        xdotool("type", chemin)
        xdotool("key", "Return")
        attendre(lambda: os.path.exists(chemin), "the measurements file")
        with open(chemin, "rb") as fichier:
            contenu = fichier.read()
        egal(contenu.count(b"\r\n"), 502, "lines ended by CR LF")
        verifier_mesures(contenu.decode("utf-8").splitlines(), ",", "file")

        mivor.choisir(fenetre, "Quitter")
        attendre(lambda: mivor.fermee(ACQUISITION), "the acquisition window closed")
def dialogue_en_francais(locale):
    """Qt's own save dialog and its question speak French, whatever the
    locale: named as a screen reader reads them out."""
    def cas(programmes):
        banc = Banc(programmes, "fixe:77", LC_ALL=locale)
        with banc as (mivor, boitier):
            mivor.choisir(mivor.fenetre("Mivor"), "Conversion Analogique-Numérique")
            fenetre = mivor.fenetre(ACQUISITION)
            enregistrer = mivor.trouver("push button", "Enregistrer ou copier les mesures", fenetre)
            mivor.attendre_texte("text", "Valeur décimale d'entrée", "77")
            mivor.focaliser(ACQUISITION)
            xdotool("key", "Return")
            attendre(lambda: "enabled" in etats(enregistrer), "the save button after the run")

            chemin = os.path.join(banc.dossier.name, "existant.csv")
            with open(chemin, "w") as fichier:
                fichier.write("ancien")
            mivor.focaliser(ACQUISITION)
            xdotool("key", "ctrl+s")
            dialogue = mivor.fenetre("Enregistrer les mesures")
            mivor.trouver("push button", "Enregistrer", dialogue)
            annuler = mivor.trouver("push button", "Annuler", dialogue)
            mivor.focaliser("Enregistrer les mesures")
            xdotool("key", "ctrl+a")
            xdotool("type", chemin)
            xdotool("key", "Return")

            # The question before replacing the file; Non leaves the dialog open.
            oui = mivor.trouver("push button", "Oui")
            mivor.actionner(mivor.trouver("push button", "Non"))
            attendre(lambda: "showing" not in etats(oui) or "defunct" in etats(oui), "the question closed")
            mivor.actionner(annuler)
            attendre(lambda: mivor.fermee("Enregistrer les mesures"), "the save dialog closed")
            with open(chemin) as fichier:
                egal(fichier.read(), "ancien", "the file after Non then Annuler")

            mivor.choisir(fenetre, "Quitter")
            attendre(lambda: mivor.fermee(ACQUISITION), "the acquisition window closed")
            quitter(mivor, boitier)

    return cas


def ouvrir_caracteristique(mivor):
    mivor.choisir(mivor.fenetre("Mivor"), "Analyse", "Caractéristique de transfert...")
    return mivor.fenetre(CARACTERISTIQUE)


def balayer(mivor, fenetre):
    mivor.focaliser(CARACTERISTIQUE)
    xdotool("key", "Return")
    attendre(lambda: texte(mivor.trouver("text", "Ligne d'état", fenetre)).endswith("Mesure:  256 / 256"),
             "the sweep's end", 60)


def fermer_caracteristique(mivor, fenetre):
    mivor.choisir(fenetre, "Quitter")
    attendre(lambda: mivor.fermee(CARACTERISTIQUE), "the window closed")


def nombre(mivor, nom, fenetre):
    return float(texte(mivor.trouver("text", nom, fenetre)).split()[0])


def caracteristique(programmes):
    """Enter sweeps every code; the figures of a loop that reads 2 LSB high."""
    with Banc(programmes, "boucle:decalage=2") as (mivor, boitier):
        avant = len(boitier.attendre_octets(2))
        fenetre = ouvrir_caracteristique(mivor)
        egal(texte(mivor.trouver("text", "Ligne d'état", fenetre)),
             "Port: Com1    Résolution:  8 bits    Moyenne:  4 lectures", "status line")
        for nom in ("Mesure", "Arrêter", "Enregistrer ou copier les mesures", "Imprimer la courbe"):
            mivor.trouver("push button", nom, fenetre)
        balayer(mivor, fenetre)
        # T(3) = 0.5 where 2.5 is ideal, T(255) = 252.5: the slope is 1.
        figures = {"Quantum": "0.020 V (1 code)", "Décalage": "2.00 LSB", "Erreur de gain": "0.00 %",
                   "NLD": "0.00 / 0.00 LSB", "NLI": "0.00 / 0.00 LSB", "Codes manquants": "0"}
        for nom, attendu in figures.items():
            mivor.attendre_texte("text", nom, attendu, fenetre)
        egal(boitier.attendre_octets(avant + 257)[avant:], list(range(256)) + [0], "bytes of the sweep")
        fermer_caracteristique(mivor, fenetre)
        quitter(mivor, boitier)


def caracteristique_pont_usb(programmes):
    """A bridge that holds every reading 16 ms: with one reading a code, an
    ideal loop still reads no error."""
    with Banc(programmes, "boucle", options=["--latence", "16"]) as (mivor, boitier):
        fenetre = ouvrir_caracteristique(mivor)
        mivor.choisir(fenetre, "Réglages", "Moyenne", "1 lecture")
        balayer(mivor, fenetre)
        for nom, attendu in {"Décalage": "0.00 LSB", "Erreur de gain": "0.00 %", "NLD": "0.00 / 0.00 LSB",
                             "NLI": "0.00 / 0.00 LSB", "Codes manquants": "0"}.items():
            mivor.attendre_texte("text", nom, attendu, fenetre)
        fermer_caracteristique(mivor, fenetre)
        quitter(mivor, boitier)


def caracteristique_bruitee(programmes):
    """A loop with 0.3 LSB rms of noise, 16 readings a code: the figures stay
    near the ideal ones."""
    with Banc(programmes, "boucle:bruit=0.3") as (mivor, boitier):
        fenetre = ouvrir_caracteristique(mivor)
        mivor.choisir(fenetre, "Réglages", "Moyenne", "16 lectures")
        balayer(mivor, fenetre)
        mivor.attendre_texte("text", "Codes manquants", "0", fenetre)
        decalage, gain = nombre(mivor, "Décalage", fenetre), nombre(mivor, "Erreur de gain", fenetre)
        if abs(decalage) > 0.5 or abs(gain) > 0.5:
            raise AssertionError("offset %s LSB, gain error %s %%" % (decalage, gain))
        fermer_caracteristique(mivor, fenetre)
        quitter(mivor, boitier)


ECHANTILLONNAGE = "Échantillonnage et spectre"
# The simulator's readings a second, one every ten bit times at 9600 baud.
LECTURES_PAR_SECONDE = 960
# "En continu" refreshes five times a second, so that four always make it;
# Arrêter stops it at once, well within a quarter of a second.
RAFRAICHISSEMENTS_MIN = 4
DUREE_EN_CONTINU = 3
ARRET_EN_CONTINU = 0.25
# Read-only figures that a refresh writes again.
FIGURES_ECHANTILLONNAGE = ("Fréquence d'échantillonnage", "Résolution en fréquence", "Pic principal", "Amplitude",
                           "SINAD", "ENOB", "Erreur efficace")
# A number as the window writes it: a decimal point, or in French a comma
# and blanks between thousands.
NOMBRE = re.compile(r"-?\d[\d\u00a0\u202f]*(?:[.,]\d+)?")


def ouvrir_echantillonnage(mivor):
    mivor.choisir(mivor.fenetre("Mivor"), "Analyse", "Échantillonnage et spectre...")
    return mivor.fenetre(ECHANTILLONNAGE)


def fermer_echantillonnage(mivor, fenetre):
    mivor.choisir(fenetre, "Quitter")
    attendre(lambda: mivor.fermee(ECHANTILLONNAGE), "the sampling window closed")


def figure(mivor, nom, fenetre):
    """The first number a figure box shows."""
    lu = texte(mivor.trouver("text", nom, fenetre))
    trouve = NOMBRE.match(lu)
    if not trouve:
        raise AssertionError("%s reads %r, no number" % (nom, lu))
    return float(trouve.group().replace("\u00a0", "").replace("\u202f", "").replace(",", "."))


def proche(obtenu, attendu, ecart, quoi):
    if abs(obtenu - attendu) > ecart:
        raise AssertionError("%s: got %g, expected %g within %g" % (quoi, obtenu, attendu, ecart))


def regler_echantillonnage(mivor, fenetre, reglages, etat):
    """Réglages' items, each a submenu path; then waits for the status line
    to end with etat."""
    for chemin in reglages:
        mivor.choisir(fenetre, "Réglages", *chemin)
    ligne = mivor.trouver("text", "Ligne d'état", fenetre)
    attendre(lambda: texte(ligne).endswith(etat), "the status line to end with %r (reads %r)" % (etat, texte(ligne)))


def enregistrer_echantillons(mivor, fenetre):
    """Mesure, once: waits for the record to fill and its figures to show."""
    mesure = mivor.trouver("push button", "Mesure", fenetre)
    mivor.actionner(mesure)
    attendre(lambda: "enabled" not in etats(mesure), "the record to start")
    attendre(lambda: "enabled" in etats(mesure), "the record to end")
    pic = texte(mivor.trouver("text", "Pic principal", fenetre))
    if pic == "–":
        raise AssertionError("no peak after Mesure; the status line reads %r"
                             % texte(mivor.trouver("text", "Ligne d'état", fenetre)))


def verifier_pic(mivor, fenetre, frequence):
    """The main peak within a bin, fe / N, of the frequency."""
    proche(figure(mivor, "Pic principal", fenetre), frequence, figure(mivor, "Résolution en fréquence", fenetre),
           "main peak (Hz)")


def echantillonnage_sinus(programmes):
    """A 47.3 Hz sine, every reading: the peak where the sine is, fe as the
    simulator streams, and the effective bits of the resolution chosen, the
    same record read again at 4 bits."""
    with Banc(programmes, "sinus:47.3") as (mivor, boitier):
        fenetre = ouvrir_echantillonnage(mivor)
        regler_echantillonnage(mivor, fenetre, [], "fe:  960 Hz (non mesurée)    N:  1024    Résolution:  8 bits")
        enregistrer_echantillons(mivor, fenetre)
        proche(figure(mivor, "Fréquence d'échantillonnage", fenetre), LECTURES_PAR_SECONDE,
               0.01 * LECTURES_PAR_SECONDE, "fe (Hz)")
        verifier_pic(mivor, fenetre, 47.3)
        proche(figure(mivor, "ENOB", fenetre), 8, 0.3, "ENOB at 8 bits")
        regler_echantillonnage(mivor, fenetre, [("Résolution", "4 bits")], "Résolution:  4 bits")
        proche(figure(mivor, "ENOB", fenetre), 4, 0.3, "ENOB at 4 bits")
        verifier_pic(mivor, fenetre, 47.3)
        fermer_echantillonnage(mivor, fenetre)
        quitter(mivor, boitier)


def repliement(frequence, reglages, etat, apparente, locale):
    """A sine above fe/2 shows at |f − round(f/fe)·fe|: as the spectrum's
    peak, and in "Fréquence apparente" once its frequency is typed."""
    def cas(programmes):
        with Banc(programmes, "sinus:%g" % frequence, LC_ALL=locale) as (mivor, boitier):
            fenetre = ouvrir_echantillonnage(mivor)
            regler_echantillonnage(mivor, fenetre, reglages, etat)
            enregistrer_echantillons(mivor, fenetre)
            verifier_pic(mivor, fenetre, apparente)

            signal = mivor.trouver("text", "Fréquence du signal", fenetre)
            mivor.focaliser(ECHANTILLONNAGE)
            mivor.cliquer(signal)
            attendre(lambda: "focused" in etats(signal), "the focus on Fréquence du signal")
            xdotool("type", "%g" % frequence)
            mivor.attendre_texte("text", "Fréquence du signal", "%g" % frequence, fenetre)
            proche(figure(mivor, "Fréquence apparente", fenetre), apparente, 0.5, "apparent frequency (Hz)")
            fermer_echantillonnage(mivor, fenetre)
            quitter(mivor, boitier)

    return cas


def compte_de_mesures(ligne):
    """The refreshes the status line counts, None when it counts none."""
    trouve = re.search(r"    Mesure: ( \d+)$", texte(ligne))
    return int(trouve.group(1)) if trouve else None


def echantillonnage_en_continu(programmes):
    """"En continu" draws the latest readings again and again, the status
    line counting the refreshes; Arrêter ends it at once, and nothing the
    window shows changes after."""
    with Banc(programmes, "sinus:47.3") as (mivor, boitier):
        fenetre = ouvrir_echantillonnage(mivor)
        mivor.choisir(fenetre, "Réglages", "En continu")
        attendre(lambda: "checked" in etats(mivor.trouver("menu item", "En continu", fenetre, montre=False)),
                 "En continu checked")
        ligne = mivor.trouver("text", "Ligne d'état", fenetre)
        mesure = mivor.trouver("push button", "Mesure", fenetre)
        mivor.actionner(mesure)

        # Each change of the count from the first refresh on (it reads 0
        # while the record fills), with when it was seen.
        vus = []

        def assez_vu():
            compte = compte_de_mesures(ligne)
            if compte and (not vus or compte != vus[-1][1]):
                vus.append((time.monotonic(), compte))
            return vus and vus[-1][0] - vus[0][0] >= DUREE_EN_CONTINU

        attendre(assez_vu, "%d s of refreshes" % DUREE_EN_CONTINU)
        (debut, premier), (fin, dernier) = vus[0], vus[-1]
        if any(b <= a for (_, a), (_, b) in zip(vus, vus[1:])):
            raise AssertionError("the count went back: %r" % [compte for _, compte in vus])
        par_seconde = (dernier - premier) / (fin - debut)
        if par_seconde < RAFRAICHISSEMENTS_MIN:
            raise AssertionError("%.1f refreshes a second (%d in %.2f s)" % (par_seconde, dernier - premier,
                                                                               fin - debut))

        figures = [mivor.trouver("text", nom, fenetre) for nom in FIGURES_ECHANTILLONNAGE]
        clic = time.monotonic()
        mivor.cliquer(mivor.trouver("push button", "Arrêter", fenetre), pause=False)
        attendre(lambda: compte_de_mesures(ligne) is None and "enabled" in etats(mesure), "the refreshes to stop")
        arret = time.monotonic() - clic
        if arret > ARRET_EN_CONTINU:
            raise AssertionError("the refreshes stopped %.3f s after the click on Arrêter" % arret)
        lus = [texte(objet) for objet in [ligne] + figures]
        if "–" in lus:
            raise AssertionError("a figure left empty after Arrêter: %r" % lus)
        calme_jusqua = time.monotonic() + 1

        def rien_ne_change():
            egal([texte(objet) for objet in [ligne] + figures], lus, "status line and figures after Arrêter")
            return time.monotonic() >= calme_jusqua

        attendre(rien_ne_change, "a second after Arrêter")
        egal("enabled" in etats(mesure), True, "Mesure enabled after Arrêter")
        fermer_echantillonnage(mivor, fenetre)
        quitter(mivor, boitier)


def a_propos(programmes):
    with Banc(programmes) as (mivor, boitier):
        mivor.choisir(mivor.fenetre("Mivor"), "A propos...")
        message = mivor.fenetre("Auteur")
        mivor.trouver("push button", "OK", message)
        mivor.focaliser("Auteur")
        xdotool("key", "Return")
        attendre(lambda: mivor.fermee("Auteur"), "the message closed by Enter")
        quitter(mivor, boitier)


def menus_au_clavier(programmes):
    """Alt takes the menu bar, arrows move along it and into a menu, Enter runs the item."""
    with Banc(programmes) as (mivor, boitier):
        boitier.attendre_octets(2)
        mivor.focaliser("Mivor")
        xdotool("key", "alt", "Right", "Right", "Right", "Right", "Right", "Return")
        mivor.fenetre("Auteur")
        mivor.focaliser("Auteur")
        xdotool("key", "Return")
        attendre(lambda: mivor.fermee("Auteur"), "the message closed by Enter")

        generateur = ouvrir_generateur(mivor, boitier)
        mivor.focaliser(GENERATEUR)
        # Réglages, then up from its first item to the last: Vitesse maximale.
        xdotool("key", "alt", "Right", "Down", "Up", "Return")
        attendre(lambda: "checked" in etats(mivor.trouver("menu item", "Vitesse maximale", generateur, montre=False)),
                 "Vitesse maximale checked from the keyboard")
        mivor.focaliser(GENERATEUR)
        xdotool("key", "alt", "Right", "Right", "Return")
        attendre(lambda: mivor.fermee(GENERATEUR), "the generator closed from the keyboard")
        quitter(mivor, boitier)


def port_absent(programmes):
    with Banc(programmes) as (mivor, boitier):
        principale = mivor.fenetre("Mivor")
        boitier.attendre_octets(2)
        mivor.choisir(principale, "Port", "Com3")
        message = mivor.fenetre("Message d'erreur")
        mivor.trouver("label", "Com3  n'existe pas sur cet ordinateur.", message)
        mivor.actionner(mivor.trouver("push button", "OK", message))
        attendre(lambda: mivor.fermee("Message d'erreur"), "the message closed")
        attendre(lambda: "checked" in etats(mivor.trouver("menu item", "Com1", principale, montre=False)),
                 "Com1 checked again")
        quitter(mivor, boitier)


def attribution_des_ports(programmes):
    """The assignment window from the keyboard alone: Com2 given a second
    simulator's path by typing it, its readings shown once Com2 is chosen,
    and the assignment still there after a restart."""
    banc = Banc(programmes, "fixe:42", MIVOR_COM2=None)
    with banc as (mivor, boitier):
        dossier_second = os.path.join(banc.dossier.name, "second")
        os.mkdir(dossier_second)
        second = Boitier(programmes.boitier, dossier_second, "fixe:99")
        try:
            principale = mivor.fenetre("Mivor")
            mivor.attendre_texte("text", "Valeur décimale d'entrée", "42")
            mivor.focaliser("Mivor")
            # The Port menu, then up from its first item past the last
            # ("Programmer la carte...") to the one before it.
            xdotool("key", "alt", "Down", "Up", "Up", "Return")
            fenetre = mivor.fenetre("Attribution des ports")
            mivor.trouver("label", "Origine de Com1 : variable MIVOR_COM1", fenetre)
            mivor.trouver("label", "Origine de Com2 : par défaut", fenetre)
            mivor.attendre_texte("text", "Périphérique de Com2", "/dev/ttyS1", fenetre)
            mivor.focaliser("Attribution des ports")
            xdotool("key", "ctrl+a")
            xdotool("type", second.esclave)
            mivor.attendre_texte("text", "Périphérique de Com2", second.esclave, fenetre)
            mivor.trouver("label", "Origine de Com2 : choisi", fenetre)
            xdotool("key", "Return")
            attendre(lambda: mivor.fermee("Attribution des ports"), "the window closed by Enter")
            egal("checked" in etats(mivor.trouver("menu item", "Com1", principale, montre=False)), True,
                 "Com1 still checked")

            mivor.choisir(principale, "Port", "Com2")
            mivor.attendre_texte("text", "Valeur décimale d'entrée", "99")
            quitter(mivor, boitier)

            mivor = Mivor(programmes.mivor, boitier, banc.reglages, MIVOR_COM2=None)
            banc.mivor = mivor
            principale = mivor.fenetre("Mivor")
            mivor.choisir(principale, "Port", "Attribuer les ports...")
            fenetre = mivor.fenetre("Attribution des ports")
            mivor.trouver("label", "Origine de Com2 : choisi", fenetre)
            mivor.attendre_texte("text", "Périphérique de Com2", second.esclave, fenetre)
            mivor.actionner(mivor.trouver("push button", "Annuler", fenetre))
            attendre(lambda: mivor.fermee("Attribution des ports"), "the window closed by Annuler")
            mivor.choisir(principale, "Port", "Com2")
            mivor.attendre_texte("text", "Valeur décimale d'entrée", "99")
            quitter(mivor, boitier)
        finally:
            second.arreter()


# At 9600 baud a byte takes 1/960 s: the program writes at most 16 bytes
# ahead of the line, and the emulated box holds at most 16 more.
AVANCE_MAX = 16
FILE_BOITIER = 16


def retard_du_boitier(boitier, jusqua):
    """Watches a run on the emulated box until it has logged jusqua bytes.
    The box keeps its own time, paced to the wall clock; starved of the
    processor it falls behind, and what the line carried meanwhile waits in
    the pseudo-terminal, which no real line does. Returns how far behind it
    is now, from the smallest gap seen between the wall clock and its time."""
    ecarts = []

    def assez():
        entrees = boitier.entrees()
        if entrees:
            ecarts.append(time.monotonic() - entrees[-1][0])
        return len(entrees) >= jusqua

    attendre(assez, "%d bytes on the line" % jusqua)
    return ecarts[-1] - min(ecarts)


def ligne_a_9600_bauds(programmes):
    """On the emulated box, which takes bytes only as fast as the line
    carries them: a timer-mode run puts the whole table on the DAC, in order;
    a maximum-speed run of 30000 repetitions stopped after 1.5 s leaves at
    most the program's lead and the box's queue to reach the DAC, beyond what
    a box fallen behind its line had still to take."""
    with Banc(programmes, "fixe:50", avr=True) as (mivor, boitier):
        mivor.attendre_texte("text", "Valeur décimale d'entrée", "50")
        generateur = ouvrir_generateur(mivor, boitier)
        avant = len(boitier.octets())
        mivor.actionner(mivor.trouver("push button", "Envoyer", generateur))
        egal(boitier.attendre_octets(avant + 300)[avant:], sinus_par_defaut(), "timer-mode run on the DAC")

        repeter(mivor, generateur, 30000)
        mivor.choisir(generateur, "Réglages  ", "Vitesse maximale")
        debut = len(boitier.attendre_calme(0.3))
        mivor.actionner(mivor.trouver("push button", "Envoyer", generateur))
        boitier.attendre_octets(debut + 100)
        retard = retard_du_boitier(boitier, debut + int(1.5 * 960))
        mivor.cliquer(mivor.trouver("push button", "Arrêter", generateur))
        au_clic = len(boitier.octets())
        attendre(lambda: "enabled" in etats(mivor.trouver("push button", "Envoyer", generateur)),
                 "Envoyer enabled again", DELAI_REACTION)
        joues = boitier.attendre_calme(0.5)[debut:]
        apres = len(joues) - (au_clic - debut)
        en_retard = round(max(retard, 0) * 960)
        if apres > AVANCE_MAX + FILE_BOITIER + en_retard:
            raise AssertionError("%d values reached the DAC after Arrêter (the box %d behind)" % (apres, en_retard))
        egal(joues, (sinus_par_defaut() * (len(joues) // 300 + 1))[:len(joues)], "maximum-speed values, in order")
        mivor.choisir(generateur, "Quitter")
        attendre(lambda: mivor.fermee(GENERATEUR), "the generator closed")
        quitter(mivor, boitier)


class LigneMuette:
    """A pseudo-terminal nobody reads, already full: a line that no longer
    carries anything."""

    def __init__(self):
        self.maitre, esclave = os.openpty()
        tty.setraw(self.maitre)
        tty.setraw(esclave)
        self.esclave = os.ttyname(esclave)
        os.set_blocking(esclave, False)
        # Full once it has taken nothing for a while: the kernel frees room
        # in steps as it moves what it holds along.
        with selectors.DefaultSelector() as attente:
            attente.register(esclave, selectors.EVENT_WRITE)
            while attente.select(0.05):
                try:
                    os.write(esclave, bytes(4096))
                except BlockingIOError:
                    pass
        os.close(esclave)

    def fermer(self):
        os.close(self.maitre)


def ligne_muette(programmes):
    """A maximum-speed run on a line that carries nothing: the window still
    answers a screen reader, and Arrêter ends the run. How fast it answers is
    bench_ligne's figure."""
    with tempfile.TemporaryDirectory(prefix="mivor-e2e-") as dossier:
        ligne = LigneMuette()
        mivor = Mivor(programmes.mivor, ligne, os.path.join(dossier, "reglages"))
        try:
            mivor.choisir(mivor.fenetre("Mivor"), "Conversion Numérique-Analogique")
            generateur = mivor.fenetre(GENERATEUR)
            repeter(mivor, generateur, 30000)
            mivor.choisir(generateur, "Réglages  ", "Vitesse maximale")
            etat = mivor.trouver("text", "Ligne d'état", generateur)
            mivor.actionner(mivor.trouver("push button", "Envoyer", generateur))
            arreter = mivor.trouver("push button", "Arrêter", generateur)
            attendre(lambda: "enabled" not in etats(mivor.trouver("push button", "Envoyer", generateur)),
                     "the maximum-speed run to start")
            for _ in range(25):
                egal(texte(etat).endswith("Répétition:  30000"), True, "the status line read during the run")
            mivor.cliquer(arreter)
            attendre(lambda: "enabled" in etats(mivor.trouver("push button", "Envoyer", generateur)),
                     "Envoyer enabled again after Arrêter", DELAI_REACTION)
            mivor.choisir(generateur, "Quitter")
            attendre(lambda: mivor.fermee(GENERATEUR), "the generator closed")
            mivor.choisir(mivor.fenetre("Mivor"), "Quitter")
            egal(mivor.attendre_fin(), 0, "exit code")
        finally:
            mivor.tuer()
            ligne.fermer()


def cliquer_bits(mivor, valeur):
    for i in range(8):
        if valeur >> i & 1:
            mivor.cliquer(mivor.trouver("check box", "Bit %d de la sortie" % i))


def boitier_redemarre(programmes):
    """A board that restarts whenever its port opens, and loses what comes
    during its bootloader: choosing Com1 again leaves its DAC where the
    window says."""
    with Banc(programmes, "fixe:60", avr=True, options=["--redemarrage"]) as (mivor, boitier):
        mivor.attendre_texte("text", "Valeur décimale d'entrée", "60")
        cliquer_bits(mivor, 200)
        attendre(lambda: boitier.octets()[-1:] == [200], "200 on the DAC")
        avant = len(boitier.octets())
        mivor.choisir(mivor.fenetre("Mivor"), "Port", "Com1")
        attendre(lambda: 0 in boitier.octets()[avant:], "the box restarting")
        attendre(lambda: boitier.octets()[-1] == 200, "200 back on the DAC")
        verifier_sortie(mivor, 200, "7.84")
        quitter(mivor, boitier)


def boitier_debranche(programmes):
    """The box program ends: one message, the mark stays; a new box on the
    same path is taken up by itself and gets the output value back."""
    debrancher_puis_rebrancher(programmes, 128)


def boitier_debranche_a_zero(programmes):
    """A box that kept its power across the unplug still holds its old
    output: the window's 0 reaches its DAC too."""
    debrancher_puis_rebrancher(programmes, 0)


def debrancher_puis_rebrancher(programmes, valeur):
    with tempfile.TemporaryDirectory(prefix="mivor-e2e-") as dossier:
        lien = os.path.join(dossier, "com1")
        premier_dossier = os.path.join(dossier, "premier")
        second_dossier = os.path.join(dossier, "second")
        os.mkdir(premier_dossier)
        os.mkdir(second_dossier)
        premier = Boitier(programmes.boitier, premier_dossier, "fixe:42", ["--lien", lien])
        second = None
        mivor = None
        try:
            mivor = Mivor(programmes.mivor, premier, os.path.join(dossier, "reglages"), MIVOR_COM1=lien)
            principale = mivor.fenetre("Mivor")
            mivor.attendre_texte("text", "Valeur décimale d'entrée", "42")
            cliquer_bits(mivor, valeur)
            avant = [0, 0] + ([valeur] if valeur else [])
            egal(premier.attendre_octets(len(avant)), avant, "bytes before the box ends")
            premier.arreter()

            message = mivor.fenetre("Message d'erreur")
            mivor.trouver("label", "Com1  n'est plus connecté.", message)
            egal("checked" in etats(mivor.trouver("menu item", "Com1", principale, montre=False)), True,
                 "Com1 still checked")
            mivor.actionner(mivor.trouver("push button", "OK", message))
            attendre(lambda: mivor.fermee("Message d'erreur"), "the message closed")

            second = Boitier(programmes.boitier, second_dossier, "fixe:99", ["--lien", lien])
            attendre(lambda: texte(mivor.trouver("text", "Valeur décimale d'entrée")) == "99",
                     "the new box's reading shown", DELAI_REACTION)
            egal(second.attendre_octets(1), [valeur], "the output value restored")
            egal(mivor.fermee("Message d'erreur"), True, "no second message")
            quitter(mivor, second)
        finally:
            if mivor:
                mivor.tuer()
            premier.arreter()
            if second:
                second.arreter()


CAS = [
    ("demarrage", demarrage),
    ("demarrage entree de bureau", demarrage_entree_de_bureau),
    ("reception 100", reception(100, "1.960784")),
    ("reception 200", reception(200, "3.921569")),
    ("reception annoncee", reception_annoncee),
    ("curseur decimal", curseur_decimal),
    ("curseur tension", curseur_tension),
    ("cellules de bits", cellules_bits),
    ("tabulation", tabulation),
    ("a propos", a_propos),
    ("port absent", port_absent),
    ("attribution des ports", attribution_des_ports),
    ("menus au clavier", menus_au_clavier),
    ("generateur carre", generateur_carre),
    ("generateur repetition", generateur_repetition),
    ("generateur entree", generateur_entree),
    ("acquisition", acquisition),
    ("acquisition exportation", acquisition_exportation),
    ("dialogue en francais C.UTF-8", dialogue_en_francais("C.UTF-8")),
    ("dialogue en francais fr_FR.UTF-8", dialogue_en_francais("fr_FR.UTF-8")),
    ("ligne a 9600 bauds", ligne_a_9600_bauds),
    ("ligne muette", ligne_muette),
    ("boitier redemarre", boitier_redemarre),
    ("boitier debranche", boitier_debranche),
    ("boitier debranche a zero", boitier_debranche_a_zero),
    ("caracteristique", caracteristique),
    ("caracteristique pont usb", caracteristique_pont_usb),
    ("caracteristique bruitee", caracteristique_bruitee),
    ("echantillonnage sinus", echantillonnage_sinus),
    # The alias of 900 Hz moves 1 Hz for 1 Hz of fe: a 4096-sample record
    # measures fe to well within the 0.5 Hz asked for.
    ("echantillonnage repliement 900 Hz",
     repliement(900, [("Échantillons", "4096 échantillons")],
                "fe:  960 Hz (non mesurée)    N:  4096    Résolution:  8 bits", 60, "C.UTF-8")),
    ("echantillonnage repliement 1 sur 4 fr_FR.UTF-8",
     repliement(200, [("Fréquence d'échantillonnage", "1 lecture sur 4 (240 Hz)"),
                      ("Échantillons", "256 échantillons")],
                "fe:  240 Hz (non mesurée)    N:  256    Résolution:  8 bits", 40, "fr_FR.UTF-8")),
    ("echantillonnage en continu", echantillonnage_en_continu),
]


def main(ou, filtre=""):
    """ou: a build folder, or --installes for the programs in /usr/bin."""
    programmes = Programmes.installes() if ou == "--installes" else Programmes.construits(ou)
    reussis = echoues = 0
    for nom, cas in CAS:
        if filtre not in nom:
            continue
        debut = time.monotonic()
        try:
            cas(programmes)
        except Exception:  # one failing case must not stop the others
            echoues += 1
            print("FAIL %s (%.1f s)" % (nom, time.monotonic() - debut), flush=True)
            traceback.print_exc(file=sys.stdout)
        else:
            reussis += 1
            print("PASS %s (%.1f s)" % (nom, time.monotonic() - debut), flush=True)
    print("%d passed, %d failed" % (reussis, echoues))
    return 1 if echoues or not reussis else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
