/*
 * Builds and reads the links between vouchers and maps a prefix letter to the header table it
 * points into. A link put together with PrefijoTipoComp and Texto is taken apart by Leer, whose
 * prefix goes to TablaDePrefijo. A letter added to the switch therefore also needs a place in one
 * of the two letter lists.
 */
#include "vouchers/EnlaceComprobante.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeErrors.h"

namespace EnlaceComprobante {

Enlace Leer(const QVariant &valor) {
    const QString texto = valor.isNull() ? QString() : valor.toString();
    Enlace enlace;
    enlace.prefijo = texto.left(1).trimmed().toUpper();
    enlace.numero = platform::CLng(platform::Val(texto.mid(1)));
    return enlace;
}

QString Texto(const QString &prefijo, std::int32_t nroInterno) {
    return prefijo + QString::number(nroInterno);
}

QString PrefijoTipoComp(std::int16_t tipo) {
    switch (tipo) {
        case 0:
            return QStringLiteral("H");
        case 1:
            return QStringLiteral("V");
        case 4:
            return QStringLiteral("E");
        case 5:
            return QStringLiteral("S");
        case 10:
            return QStringLiteral("C");
        case 11:
            return QStringLiteral("R");
        case 13:
            return QStringLiteral("P");
        case 14:
            return QStringLiteral("D");
        case 15:
            return QStringLiteral("M");
        case 16:
            return QStringLiteral("W");
        default:
            return QString();
    }
}

QString TablaDePrefijo(const QString &prefijo) {
    // contains() looks for a substring, so without this test a prefix such as "FR" would be taken
    // for a letter of Facturas.
    if (prefijo.size() > 1) return QString();
    if (prefijo.isEmpty() || QStringLiteral("FRVWESH").contains(prefijo)) return TablaFacturas;
    if (QStringLiteral("PMQPDC").contains(prefijo)) return TablaPresupuestos;
    return QString();
}

bool EsTransferido(const QString &valor) {
    return valor.startsWith(MarcaTransferido);
}

const QString &TablaComprobantes(const QString &tabla) {
    // Answers with the constant and not with the caller's text, so "facturas" reaches a statement
    // as "Facturas"; the reference outlives the call.
    if (tabla.compare(TablaFacturas, Qt::CaseInsensitive) == 0) return TablaFacturas;
    if (tabla.compare(TablaPresupuestos, Qt::CaseInsensitive) == 0) return TablaPresupuestos;
    throw platform::VbError(platform::RuntimeErrors::InvalidCall,
                            QStringLiteral("Tabla de comprobantes inválida: ") + tabla);
}

}  // namespace EnlaceComprobante
