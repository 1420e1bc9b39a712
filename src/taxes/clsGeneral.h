#pragma once

#include <QString>
#include <cstdint>

namespace platform::printer {
class Impresora;
}

// Two general services of the family: the check digit of a CUIT, and one line of text printed at a
// position.
class clsGeneral {
public:
    // True when the CUIT's check digit is right, or when the installation's country is not
    // Argentina ("IdIdioma" other than 1), which leaves CUIT untouched. Otherwise CUIT comes back
    // trimmed and, given without dashes (IncluyeGuiones false), with them; a wrong digit is shown
    // with the estimated one when MostrarMensaje asks. A setting that is no number reaches the
    // caller.
    bool VerificarCUIT(QString &CUIT, bool IncluyeGuiones, bool MostrarMensaje);
    // Prints the text with its left edge at X and its top at Y (twips) in the font given; pages
    // and documents are the caller's.
    void PrintLine(platform::printer::Impresora &impresora, std::int32_t X, std::int32_t Y,
                   const QString &sTexto, const QString &sFontName, std::int16_t nFontSize, bool bFontBold,
                   bool bFontItalic);
};
