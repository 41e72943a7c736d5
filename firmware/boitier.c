/* The interface box's controller: an ATmega328P that streams its ADC
 * readings at 9600 baud 8N1 and puts every byte it receives on an 8-bit
 * DAC. Built for 16 MHz (Uno-class board) and 11.0592 MHz (bare chip). */

#include <avr/io.h>
#include <avr/wdt.h>
#include <stdint.h>

#define BAUD 9600
#include <util/setbaud.h>

/* DAC bits 0-5 on PB0-PB5, bits 6-7 on PD6-PD7. */
#define CNA_PORTB 0x3F
#define CNA_PORTD 0xC0
/* The other port D pins keep pull-ups: RXD idles high when the cable is
 * out, so no stray frame arrives, and PD2-PD5 do not float. */
#define PORTD_FIXE 0x3D

/* Runs first of all, before the stack is set up: the DAC inputs leave their
 * floating reset state for 0 within the first cycles. Like every DAC write,
 * port B then port D, and nothing else writes port D. */
__attribute__((naked, used, section(".init1"))) static void CnaAZero(void)
{
    __asm__ volatile("clr r24\n\t"
                     "ldi r25, %[fixe]\n\t"
                     "out %[portb], r24\n\t"
                     "out %[portd], r25\n\t"
                     "ldi r24, %[ddrb]\n\t"
                     "out %[ddrb_adr], r24\n\t"
                     "ldi r24, %[ddrd]\n\t"
                     "out %[ddrd_adr], r24\n\t" ::[portb] "I"(_SFR_IO_ADDR(PORTB)),
                     [portd] "I"(_SFR_IO_ADDR(PORTD)), [fixe] "M"(PORTD_FIXE),
                     [ddrb] "M"(CNA_PORTB), [ddrb_adr] "I"(_SFR_IO_ADDR(DDRB)),
                     [ddrd] "M"(CNA_PORTD), [ddrd_adr] "I"(_SFR_IO_ADDR(DDRD))
                     : "r24", "r25");
}

/* The chip and its clock, read by the emulator from the .elf; not part of
 * what is flashed. */
struct Etiquette {
    uint8_t genre;
    uint8_t longueur;
    uint32_t valeur;
} __attribute__((packed));
struct EtiquetteTexte {
    uint8_t genre;
    uint8_t longueur;
    char texte[16];
} __attribute__((packed));
__attribute__((used, section(".mmcu"))) static const struct EtiquetteTexte Puce = {
    1, sizeof(Puce.texte), "atmega328p"};
__attribute__((used, section(".mmcu"))) static const struct Etiquette Horloge = {
    2, sizeof(uint32_t), F_CPU};

/* Both halves go out in two consecutive instructions, so the DAC sees a
 * mix of old and new bits for one cycle only. */
static inline void EcrireCna(uint8_t valeur)
{
    const uint8_t b = valeur & CNA_PORTB;
    const uint8_t d = (valeur & CNA_PORTD) | PORTD_FIXE;
    __asm__ volatile("out %[portb], %[b]\n\t"
                     "out %[portd], %[d]" ::[portb] "I"(_SFR_IO_ADDR(PORTB)),
                     [portd] "I"(_SFR_IO_ADDR(PORTD)), [b] "r"(b), [d] "r"(d));
}

static void InitialiserLigne(void)
{
    UBRR0H = UBRRH_VALUE;
    UBRR0L = UBRRL_VALUE;
#if USE_2X
    UCSR0A = _BV(U2X0);
#else
    UCSR0A = 0;
#endif
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00);
    UCSR0B = _BV(RXEN0) | _BV(TXEN0);
}

/* ADC0, AVcc reference, left-adjusted so ADCH is the 8-bit reading; the
 * clock divided by 128 stays within the converter's 50-200 kHz. */
static void InitialiserConvertisseur(void)
{
    ADMUX = _BV(REFS0) | _BV(ADLAR);
    DIDR0 = _BV(ADC0D);
    ADCSRA = _BV(ADEN) | _BV(ADPS2) | _BV(ADPS1) | _BV(ADPS0);
}

static void DemarrerConversion(void)
{
    ADCSRA |= _BV(ADSC);
}

static uint8_t ConversionFinie(void)
{
    return !(ADCSRA & _BV(ADSC));
}

/* A byte whose stop bit was wrong came off a disturbed line: dropped. */
static void Recevoir(void)
{
    const uint8_t etat = UCSR0A;
    if (!(etat & _BV(RXC0)))
        return;
    const uint8_t octet = UDR0;
    if (!(etat & _BV(FE0)))
        EcrireCna(octet);
}

int main(void)
{
    PORTC = 0x3E; /* pull-ups on the unused PC1-PC5 */
    wdt_enable(WDTO_120MS);
    InitialiserLigne();
    InitialiserConvertisseur();
    DemarrerConversion();
    for (;;) {
        wdt_reset();
        Recevoir();
        if (ConversionFinie() && (UCSR0A & _BV(UDRE0))) {
            UDR0 = ADCH;
            DemarrerConversion();
        }
    }
}
