/*
 * Checks the mod-11 digit of a CUIT, first bringing it to the dashed form that the weights are
 * laid out for, and prints single lines of text on a printer that the caller supplies.
 */
#include "taxes/clsGeneral.h"

#include "platform/dialogs/DialogService.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <array>
#include <utility>

namespace {

// Weights by 1-based position in the 13-character form; 3 and 12 are the dashes.
constexpr std::array<std::pair<int, int>, 10> Pesos{
    {{1, 5}, {2, 4}, {4, 3}, {5, 2}, {6, 7}, {7, 6}, {8, 5}, {9, 4}, {10, 3}, {11, 2}}};

// The position counts from 1 and must lie within the text. Anything but an ASCII digit counts as
// 0.
int digito(const QString &texto, int posicion) {
    const QChar c = texto.at(posicion - 1);
    return c.isDigit() && c.unicode() < 128 ? c.digitValue() : 0;
}

}  // namespace

bool clsGeneral::VerificarCUIT(QString &CUIT, bool IncluyeGuiones, bool MostrarMensaje) {
    const QString idioma = mMainTramvale::LeerIniServidor(QStringLiteral("IdIdioma"), QStringLiteral("1"));
    if (platform::CLng(QVariant(idioma)) != 1) return true;
    CUIT = CUIT.trimmed();
    if (!IncluyeGuiones)
        CUIT = CUIT.left(2) + QLatin1Char('-') + CUIT.mid(2, 8) + QLatin1Char('-') + CUIT.right(1);
    // The positions read below need all 13 characters; another length is refused without a
    // message, even when MostrarMensaje is set.
    if (CUIT.size() != 13) return false;
    int suma = 0;
    for (const auto &[posicion, peso] : Pesos) suma += digito(CUIT, posicion) * peso;
    // For 20-12345678-6 the weighted sum is 148, the remainder by 11 is 5 and the expected digit
    // 6. The outer modulo turns the 11 of a zero remainder into 0.
    const int esperado = (11 - suma % 11) % 11;
    // An expected 10 matches no digit: such a number is no CUIT.
    if (digito(CUIT, 13) == esperado) return true;
    if (MostrarMensaje)
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral("El CUIT ingresado es incorrecto. Verifíquelo e intente nuevamente.\r\r"
                           "CUIT Ingresado: ") +
                CUIT + QStringLiteral("\rCUIT Estimativo: ") + CUIT.left(12) + QString::number(esperado),
            platform::MsgStyle::Exclamation, QStringLiteral("CUIT INCORRECTO!!!"));
    return false;
}

void clsGeneral::PrintLine(platform::printer::Impresora &impresora, std::int32_t X, std::int32_t Y,
                           const QString &sTexto, const QString &sFontName, std::int16_t nFontSize,
                           bool bFontBold, bool bFontItalic) {
    // Font and position are set again for each line, so the output does not depend on what an
    // earlier call left in the printer.
    impresora.setFontName(sFontName);
    impresora.setFontSize(nFontSize);
    impresora.setFontBold(bFontBold);
    impresora.setFontItalic(bFontItalic);
    impresora.setCurrentX(X);
    impresora.setCurrentY(Y);
    impresora.printLine(sTexto);
}
