/*
 * Makes rate roll lines with fields at fixed positions and writes them to disk. padronDePrueba
 * invents the rows and picks the layout, the two line builders lay them out, and escribirPadron
 * adds line ends and encoding. The positions hold only while each CUIT has 11 characters and each
 * convenio one.
 */
#include "demo/DemoPadrones.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/TextCodec.h"

namespace demo {

namespace {

// Forces four characters: "1,5" becomes "01,5", and a longer text keeps its first four.
QString tasa(const QString &valor) {
    return valor.rightJustified(4, QLatin1Char('0')).left(4);
}

}  // namespace

QString renglonCABA(const FilaPadron &fila) {
    return QStringLiteral("01112026;01112026;30112026;") + fila.cuit + QLatin1Char(';') + fila.convenio +
           QStringLiteral(";S;N;") + tasa(fila.percepcion) + QLatin1Char(';') + tasa(fila.retencion) +
           QStringLiteral(";00;00;CONTRIBUYENTE DE PRUEBA");
}

// The two-character prefix moves each field two places to the right of the city layout. The flag
// picks both the letter and the rate, so they agree.
QString renglonARBA(const FilaPadron &fila, bool retenciones) {
    return (retenciones ? QStringLiteral("R;") : QStringLiteral("P;")) +
           QStringLiteral("01112026;01112026;30112026;") + fila.cuit + QLatin1Char(';') + fila.convenio +
           QStringLiteral(";S;N;") + tasa(retenciones ? fila.retencion : fila.percepcion) +
           QStringLiteral(";00;");
}

void escribirPadron(const QString &ruta, const QStringList &renglones) {
    QString texto;
    for (const QString &r : renglones) texto += r + QStringLiteral("\r\n");
    QString falla;
    if (!platform::Paths::replaceFile(ruta, platform::TextCodec::toWindows1252(texto), &falla))
        throw platform::VbError(75, falla);
}

QStringList padronDePrueba(int n, bool ciudad, bool retenciones) {
    QStringList renglones;
    renglones.reserve(n);
    for (int i = 0; i < n; ++i) {
        // For i = 3 this gives CUIT 30700000213, convenio C, perception 3,75 and withholding 3,50.
        // The middle number keeps its eight digits up to i = 4285714.
        const FilaPadron fila{
            QStringLiteral("30%1").arg(70000000 + i * 7, 8, 10, QLatin1Char('0')) + QString::number(i % 10),
            i % 3 == 0 ? QStringLiteral("C") : QStringLiteral("D"),
            QStringLiteral("%1,%2").arg(i % 5).arg((i * 25) % 100, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1,%2").arg(i % 4).arg((i * 50) % 100, 2, 10, QLatin1Char('0'))};
        renglones << (ciudad ? renglonCABA(fila) : renglonARBA(fila, retenciones));
    }
    return renglones;
}

}  // namespace demo
