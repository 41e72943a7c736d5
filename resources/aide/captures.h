#pragma once

#include <QImage>

// Screenshots of the program's own windows, taken when the guide is built so
// that it always shows the windows as they are. The windows are loaded but
// never shown modally, and the serial port is never opened.
QImage CaptureFenetrePrincipale();
QImage CaptureMessagePort();
QImage CaptureAcquisition();
QImage CaptureAcquisitionTroisBits();
QImage CaptureCurseursTroisBits();
QImage CaptureGenerateur();
QImage CaptureSignaux();
QImage CaptureTrace();
QImage CaptureEchantillonnage();
QImage CaptureProgrammation();

// Using the measurements and the waveform files.
QImage FigureMesuresTableur();
QImage CaptureMenuSignaux();
QImage CaptureSignalOuvert();
