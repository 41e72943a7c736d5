#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

struct avr_t;
struct avr_irq_t;
struct avr_uart_t;

// The box's ATmega328P running its firmware image in simavr, in simulated
// time: the DAC on its pins, the ADC0 input voltage, and the UART as the
// line's two directions. Each byte given to it reaches the chip's receiver
// one frame after the one before, as it would down a real line.
class PuceAvr {
public:
    // Each DAC value the firmware writes, with the cycle of its second port
    // write; each byte the chip starts to send, with its cycle.
    std::function<void(std::uint8_t valeur, std::uint64_t cycle)> CnaEcrit;
    std::function<void(std::uint8_t octet, std::uint64_t cycle)> OctetEmis;
    // Each frame's end at the chip's receiver: its byte is ready to read.
    std::function<void(std::uint64_t cycle)> TrameRecue;
    // Each start of a conversion, when the input voltage may change before
    // the converter reads it.
    std::function<void(std::uint64_t cycle)> ConversionLancee;

    PuceAvr();
    ~PuceAvr();
    PuceAvr(const PuceAvr &) = delete;
    PuceAvr &operator=(const PuceAvr &) = delete;

    // Loads an .elf that names its chip and clock. Empty on success,
    // otherwise what went wrong.
    QString Charger(const QString &cheminElf);
    // A blank ATmega328P at that clock: its flash erased but for the
    // bootloader of an Intel HEX file, where every reset starts (the
    // BOOTRST fuse, which the emulator ignores), each reset held for the
    // fuses' 65 ms start-up delay. Empty on success, otherwise what went
    // wrong.
    QString ChargerChargeur(const QString &cheminHex, std::uint32_t frequence);

    std::uint32_t Frequence() const;
    std::uint64_t Cycle() const;
    double Secondes() const;
    std::uint64_t CyclesDeMicrosecondes(double us) const;

    // Runs until the given cycle; false once the chip has stopped for good.
    bool AvancerJusqua(std::uint64_t cycle);
    bool Avancer(std::uint64_t cycles) { return AvancerJusqua(Cycle() + cycles); }

    // ADC0 in volts, kept to the millivolt the emulator takes.
    void DefinirTension(double volts);
    // Queues a byte for the line; a disturbed one ends with a framing error.
    void Envoyer(std::uint8_t octet, bool trameErronee = false);
    std::size_t OctetsEnAttente() const { return m_file.size(); }
    // One 8N1 frame at the UART's current setting, in whole microseconds as
    // the emulator rounds it.
    std::uint64_t CyclesParTrame() const;
    // The UART's speed in bauds, as its registers set it now.
    std::uint32_t Debit() const;
    // Whether the UART's receiver is on: before, a frame is lost.
    bool ReceptionActive() const;

    // What the eight DAC pins drive: the value, and a mask of the pins that
    // are outputs at all.
    std::uint8_t ValeurCna() const;
    std::uint8_t BrochesCnaEnSortie() const;
    // When port B, the DAC's low bits, was last written.
    std::uint64_t CycleDernierPortB() const { return m_cycleDernierPortB; }

    // The firmware's idle loop, stopped for good: what a stalled controller
    // looks like.
    bool Bloquer();
    // A reset from the outside, as a board's auto-reset circuit makes it:
    // what was on its way to the receiver is lost.
    void Redemarrer();
    // The same, as the reset pin sees it: the bootloader keeps the chip
    // only after such a reset (EXTRF in MCUSR).
    void RemettreAZeroParLaBroche();
    // Starts of the firmware since power-on, that one included, and whether
    // the last reset came from the watchdog.
    int Demarrages() const { return m_demarrages; }
    bool RemiseParChienDeGarde() const;

private:
    void Preparer();
    void Maintenir();
    static void SurRemise(avr_t *avr);
    static void SurPortB(avr_irq_t *, std::uint32_t, void *moi);
    static void SurPortD(avr_irq_t *, std::uint32_t, void *moi);
    static void SurReception(avr_irq_t *, std::uint32_t leve, void *moi);
    static void SurEmission(avr_irq_t *, std::uint32_t octet, void *moi);
    static void SurDirectionB(avr_irq_t *, std::uint32_t, void *moi);
    static void SurConversion(avr_irq_t *, std::uint32_t, void *moi);
    static std::uint64_t SurTrame(avr_t *, std::uint64_t quand, void *moi);

    avr_t *m_avr = nullptr;
    avr_uart_t *m_uart = nullptr;
    std::uint64_t m_cyclesParTrame = 0;
    struct Octet {
        std::uint8_t valeur;
        bool trameErronee;
    };
    std::deque<Octet> m_file;
    // Bytes on their way through the receiver, not yet complete.
    int m_octetsEnVol = 0;
    std::uint64_t m_cycleDernierPortB = 0;
    int m_demarrages = 0;
    int m_demarragesVus = 0;
    // Resets seen, and those already held for the start-up delay.
    int m_remises = 0;
    int m_remisesMaintenues = 0;
    std::uint64_t m_cyclesDemarrage = 0;
    void (*m_remiseModele)(avr_t *) = nullptr;
};
