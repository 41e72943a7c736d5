#pragma once

// Room core/programmation: putting the box's firmware on a blank board
// through its bootloader, from Mivor itself: the Intel HEX image
// (image_hex.h), the bootloader's protocol over the serial link
// (programmateur.h) and its run away from the window's thread
// (programmation_carte.h).

#include <QByteArray>
#include <QString>

// The ATmega328P's application flash: everything below the 512-byte boot
// section the bootloader sits in.
constexpr int DebutChargeur = 0x7E00;

// What a HEX file holds once read: its bytes from address 0, the gaps
// filled with 0xFF as an erased flash reads, or why it was refused.
struct ImageHex {
    enum class Refus { Aucun, Endommage, TropGrande, Vide };
    QByteArray octets;
    Refus refus = Refus::Aucun;
    // In French, naming the line and what is wrong with it.
    QString erreur;

    bool Valide() const { return refus == Refus::Aucun; }
};

// Reads Intel HEX text: data, end of file, extended segment and linear
// addresses (start addresses are ignored). Every record's checksum is
// checked; a byte at or above limite refuses the whole image.
ImageHex LireImageHex(const QByteArray &texte, int limite = DebutChargeur);

// The same from a file, the refusal naming the file.
ImageHex LireFichierHex(const QString &chemin, int limite = DebutChargeur);
