#include "puce_avr.h"

#include <QFile>

#include <simavr/avr_adc.h>
#include <simavr/avr_ioport.h>
#include <simavr/avr_uart.h>
#include <simavr/avr_watchdog.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_elf.h>
#include <simavr/sim_hex.h>
#include <simavr/sim_interrupts.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr std::uint8_t MasquePortB = 0x3F;
constexpr std::uint8_t MasquePortD = 0xC0;
// ATmega328P registers in data space, the bits read here, and the
// receive-complete vector.
constexpr int AdresseDdrB = 0x24;
constexpr int AdressePortB = 0x25;
constexpr int AdresseDdrD = 0x2A;
constexpr int AdressePortD = 0x2B;
constexpr int AdresseMcusr = 0x54;
constexpr int AdresseUcsr0A = 0xC0;
constexpr int AdresseUcsr0B = 0xC1;
constexpr int AdresseUbrr0L = 0xC4;
constexpr int AdresseUbrr0H = 0xC5;
constexpr std::uint8_t BitRemiseParChienDeGarde = 1 << 3;
constexpr std::uint8_t BitRemiseExterne = 1 << 1;
constexpr std::uint8_t BitDoubleVitesse = 1 << 1;
constexpr std::uint8_t BitRecepteurActif = 1 << 4;
// Where the ATmega328P's 512-byte boot section starts, and the fuses'
// start-up delay of a crystal (16K clocks + 65 ms, the clocks left out).
constexpr std::uint32_t AdresseChargeur = 0x7E00;
constexpr double DemarrageSecondes = 0.065;
constexpr std::uint8_t BitReceptionFinie = 1 << 7;
constexpr int VecteurReception = 18;
// How soon to look again for the firmware to have read the last byte.
constexpr std::uint64_t CyclesAvantNouvelEssai = 4;
// An 8N1 frame: start, eight data bits, stop. simavr counts a parity bit in
// every frame, set or not, which the frame time is corrected for.
constexpr std::uint32_t BitsParTrame = 10;
// An "rjmp .-2", as avr-libc ends every program with.
constexpr std::uint16_t BoucleSansFin = 0xCFFF;

// Every raise, also of the value already there: a DAC write that repeats
// the value is a write all the same.
void Ecouter(avr_irq_t *irq, avr_irq_notify_t action, void *moi)
{
    avr_irq_set_flags(irq, avr_irq_get_flags(irq) & ~IRQ_FLAG_FILTERED);
    avr_irq_register_notify(irq, action, moi);
}

// The emulator chats on stdout about the firmware it loads and the UART's
// setting; only its errors matter here, and stdout may carry the program's
// own output.
void JournalEmulateur(avr_t *, const int niveau, const char *format, va_list arguments)
{
    if (niveau <= LOG_ERROR)
        std::vfprintf(stderr, format, arguments);
}

// The chip each emulator instance belongs to, for its reset hook, which the
// emulator calls with the instance alone.
std::map<avr_t *, PuceAvr *> &Puces()
{
    static std::map<avr_t *, PuceAvr *> puces;
    return puces;
}

} // namespace

PuceAvr::PuceAvr()
{
    avr_global_logger_set(JournalEmulateur);
}

PuceAvr::~PuceAvr()
{
    if (m_avr) {
        Puces().erase(m_avr);
        avr_terminate(m_avr);
    }
}

QString PuceAvr::Charger(const QString &cheminElf)
{
    if (!QFile::exists(cheminElf))
        return QStringLiteral("%1: no such file").arg(cheminElf);
    auto image = std::make_unique<elf_firmware_t>();
    if (elf_read_firmware(QFile::encodeName(cheminElf).constData(), image.get()) != 0)
        return QStringLiteral("%1: not a firmware image").arg(cheminElf);
    if (image->frequency == 0 || image->mmcu[0] == '\0')
        return QStringLiteral("%1: the image names no chip or clock").arg(cheminElf);
    m_avr = avr_make_mcu_by_name(image->mmcu);
    if (!m_avr)
        return QStringLiteral("%1: unknown chip %2").arg(cheminElf, QLatin1String(image->mmcu));
    avr_init(m_avr);
    m_avr->log = LOG_ERROR;
    avr_load_firmware(m_avr, image.get());
    Preparer();
    return {};
}

QString PuceAvr::ChargerChargeur(const QString &cheminHex, std::uint32_t frequence)
{
    if (!QFile::exists(cheminHex))
        return QStringLiteral("%1: no such file").arg(cheminHex);
    ihex_chunk_p morceaux = nullptr;
    const int nombre = read_ihex_chunks(QFile::encodeName(cheminHex).constData(), &morceaux);
    if (nombre <= 0)
        return QStringLiteral("%1: not an Intel HEX image").arg(cheminHex);
    m_avr = avr_make_mcu_by_name("atmega328p");
    avr_init(m_avr);
    m_avr->log = LOG_ERROR;
    m_avr->frequency = frequence;
    QString erreur;
    for (int i = 0; i < nombre; ++i) {
        const ihex_chunk_t &morceau = morceaux[i];
        if (morceau.baseaddr < AdresseChargeur || morceau.baseaddr + morceau.size > m_avr->flashend + 1)
            erreur = QStringLiteral("%1: not a bootloader of the ATmega328P's boot section").arg(cheminHex);
        else
            std::memcpy(m_avr->flash + morceau.baseaddr, morceau.data, morceau.size);
    }
    free_ihex_chunks(morceaux);
    if (!erreur.isEmpty())
        return erreur;
    m_avr->codeend = m_avr->flashend;
    m_avr->reset_pc = AdresseChargeur;
    m_avr->pc = AdresseChargeur;
    m_cyclesDemarrage = CyclesDeMicrosecondes(DemarrageSecondes * 1e6);
    Puces()[m_avr] = this;
    m_remiseModele = m_avr->reset;
    m_avr->reset = SurRemise;
    Preparer();
    return {};
}

void PuceAvr::Preparer()
{
    // Both references of the board: AVcc, and Vcc for the emulator's checks.
    m_avr->vcc = 5000;
    m_avr->avcc = 5000;
    // The UART's defaults echo output to stdout and sleep while the firmware
    // polls; both would distort the timing.
    std::uint32_t drapeaux = 0;
    avr_ioctl(m_avr, AVR_IOCTL_UART_SET_FLAGS('0'), &drapeaux);
    Ecouter(avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ('B'), IOPORT_IRQ_REG_PORT), SurPortB, this);
    Ecouter(avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ('D'), IOPORT_IRQ_REG_PORT), SurPortD, this);
    Ecouter(avr_get_interrupt_irq(m_avr, VecteurReception), SurReception, this);
    Ecouter(avr_io_getirq(m_avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), SurEmission, this);
    Ecouter(avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ('B'), IOPORT_IRQ_DIRECTION_ALL),
            SurDirectionB, this);
    Ecouter(avr_io_getirq(m_avr, AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_OUT_TRIGGER), SurConversion, this);
    for (avr_io_t *io = m_avr->io_port; io; io = io->next) {
        if (std::strcmp(io->kind, "uart") == 0 && reinterpret_cast<avr_uart_t *>(io)->name == '0')
            m_uart = reinterpret_cast<avr_uart_t *>(io);
    }
    avr_cycle_timer_register(m_avr, CyclesParTrame(), SurTrame, this);
}

void PuceAvr::SurRemise(avr_t *avr)
{
    PuceAvr &puce = *Puces().at(avr);
    ++puce.m_remises;
    if (puce.m_remiseModele)
        puce.m_remiseModele(avr);
}

// The chip does nothing until its clock has settled; its watchdog, restarted
// by the reset, counts from the end of the wait, as the bootloader expects.
void PuceAvr::Maintenir()
{
    m_remisesMaintenues = m_remises;
    m_avr->cycle += m_cyclesDemarrage;
    avr_ioctl(m_avr, AVR_IOCTL_WATCHDOG_RESET, nullptr);
    m_octetsEnVol = 0;
    avr_cycle_timer_cancel(m_avr, SurTrame, this);
    avr_cycle_timer_register(m_avr, CyclesParTrame(), SurTrame, this);
}

std::uint32_t PuceAvr::Frequence() const
{
    return m_avr->frequency;
}

std::uint64_t PuceAvr::Cycle() const
{
    return m_avr->cycle;
}

double PuceAvr::Secondes() const
{
    return static_cast<double>(m_avr->cycle) / m_avr->frequency;
}

std::uint64_t PuceAvr::CyclesDeMicrosecondes(double us) const
{
    return static_cast<std::uint64_t>(std::llround(us * m_avr->frequency / 1e6));
}

bool PuceAvr::AvancerJusqua(std::uint64_t cycle)
{
    while (m_avr->cycle < cycle) {
        if (m_remises != m_remisesMaintenues)
            Maintenir();
        const int etat = avr_run(m_avr);
        if (etat == cpu_Done || etat == cpu_Crashed)
            return false;
        // The emulator times a frame anew whenever the firmware sets the
        // baud rate: both directions then carry the line's 10-bit frames.
        if (m_uart && m_uart->cycles_per_byte != m_cyclesParTrame) {
            m_cyclesParTrame = CyclesParTrame();
            m_uart->cycles_per_byte = m_cyclesParTrame;
        }
        // A reset clears the emulator's timers, the line's among them.
        if (m_demarrages != m_demarragesVus) {
            m_demarragesVus = m_demarrages;
            m_octetsEnVol = 0;
            avr_cycle_timer_cancel(m_avr, SurTrame, this);
            avr_cycle_timer_register(m_avr, CyclesParTrame(), SurTrame, this);
        }
    }
    return true;
}

void PuceAvr::DefinirTension(double volts)
{
    const auto millivolts = static_cast<std::uint32_t>(std::lround(std::clamp(volts, 0.0, 5.0) * 1000));
    avr_raise_irq(avr_io_getirq(m_avr, AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_ADC0), millivolts);
}

void PuceAvr::Envoyer(std::uint8_t octet, bool trameErronee)
{
    m_file.push_back({octet, trameErronee});
}

std::uint32_t PuceAvr::Debit() const
{
    const std::uint32_t ubrr = m_avr->data[AdresseUbrr0L] | (m_avr->data[AdresseUbrr0H] & 0x0F) << 8;
    const bool doubleVitesse = m_avr->data[AdresseUcsr0A] & BitDoubleVitesse;
    return m_avr->frequency / (ubrr + 1) / (doubleVitesse ? 8 : 16);
}

bool PuceAvr::ReceptionActive() const
{
    return m_avr->data[AdresseUcsr0B] & BitRecepteurActif;
}

// The emulator's own rounding: whole bauds, whole microseconds per frame.
std::uint64_t PuceAvr::CyclesParTrame() const
{
    const std::uint32_t baud = Debit();
    const std::uint32_t usParTrame = 1'000'000 / std::max<std::uint32_t>(baud / BitsParTrame, 1);
    return static_cast<std::uint64_t>(m_avr->frequency) * usParTrame / 1'000'000;
}

std::uint8_t PuceAvr::ValeurCna() const
{
    return static_cast<std::uint8_t>((m_avr->data[AdressePortB] & MasquePortB)
                                     | (m_avr->data[AdressePortD] & MasquePortD));
}

std::uint8_t PuceAvr::BrochesCnaEnSortie() const
{
    return static_cast<std::uint8_t>((m_avr->data[AdresseDdrB] & MasquePortB)
                                     | (m_avr->data[AdresseDdrD] & MasquePortD));
}

bool PuceAvr::Bloquer()
{
    for (std::uint32_t adresse = 0; adresse + 1 < m_avr->flashend; adresse += 2) {
        const std::uint16_t mot = m_avr->flash[adresse] | m_avr->flash[adresse + 1] << 8;
        if (mot == BoucleSansFin) {
            m_avr->pc = adresse;
            return true;
        }
    }
    return false;
}

void PuceAvr::Redemarrer()
{
    avr_reset(m_avr);
    m_file.clear();
    m_octetsEnVol = 0;
}

void PuceAvr::RemettreAZeroParLaBroche()
{
    Redemarrer();
    m_avr->data[AdresseMcusr] |= BitRemiseExterne;
}

void PuceAvr::SurPortB(avr_irq_t *, std::uint32_t, void *moi)
{
    auto &puce = *static_cast<PuceAvr *>(moi);
    puce.m_cycleDernierPortB = puce.Cycle();
}

void PuceAvr::SurPortD(avr_irq_t *, std::uint32_t, void *moi)
{
    auto &puce = *static_cast<PuceAvr *>(moi);
    if (puce.CnaEcrit)
        puce.CnaEcrit(puce.ValeurCna(), puce.Cycle());
}

void PuceAvr::SurEmission(avr_irq_t *, std::uint32_t octet, void *moi)
{
    auto &puce = *static_cast<PuceAvr *>(moi);
    if (puce.OctetEmis)
        puce.OctetEmis(static_cast<std::uint8_t>(octet), puce.Cycle());
}

void PuceAvr::SurReception(avr_irq_t *, std::uint32_t leve, void *moi)
{
    auto &puce = *static_cast<PuceAvr *>(moi);
    if (!leve || puce.m_octetsEnVol == 0)
        return;
    --puce.m_octetsEnVol;
    if (puce.TrameRecue)
        puce.TrameRecue(puce.Cycle());
}

// The firmware sets the DAC pins as outputs once, first thing after a reset.
void PuceAvr::SurDirectionB(avr_irq_t *, std::uint32_t, void *moi)
{
    ++static_cast<PuceAvr *>(moi)->m_demarrages;
}

// The emulator reads the input when the firmware reads the result: a
// voltage given now is the one converted.
void PuceAvr::SurConversion(avr_irq_t *, std::uint32_t, void *moi)
{
    auto &puce = *static_cast<PuceAvr *>(moi);
    if (puce.ConversionLancee)
        puce.ConversionLancee(puce.Cycle());
}

bool PuceAvr::RemiseParChienDeGarde() const
{
    return m_avr->data[AdresseMcusr] & BitRemiseParChienDeGarde;
}

// One byte per frame into the UART, and only once the firmware has taken
// the one before: the emulator times a frame from the moment a byte goes in,
// and hands over at once a byte that waits behind another.
std::uint64_t PuceAvr::SurTrame(avr_t *, std::uint64_t quand, void *moi)
{
    auto &puce = *static_cast<PuceAvr *>(moi);
    if (puce.m_file.empty())
        return quand + puce.CyclesParTrame();
    const bool precedentLu = puce.m_octetsEnVol == 0 && !(puce.m_avr->data[AdresseUcsr0A] & BitReceptionFinie);
    if (!precedentLu)
        return quand + CyclesAvantNouvelEssai;
    const Octet octet = puce.m_file.front();
    puce.m_file.pop_front();
    ++puce.m_octetsEnVol;
    avr_raise_irq(avr_io_getirq(puce.m_avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT),
                  octet.valeur | (octet.trameErronee ? UART_INPUT_FE : 0));
    return quand + puce.CyclesParTrame();
}
