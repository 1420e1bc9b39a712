#pragma once

#include <QString>

// The voucher vocabulary: codes of voucher types, current-account operations and sale conditions
// turned into the texts people read and into SQL conditions.
namespace basVornCommon {

// The name (largo) or the abbreviation of a voucher type; three blanks for a code without an entry.
QString TipoComprobanteTexto(short tipoComprobante, bool largo);

// Writes into `condicion` the condition on `columna` that selects the types of an abbreviation
// (compared exactly); for any other abbreviation, every type outside the ten listed when
// `otrosTipos` is set, else an empty text.
void CondicionTipoComprobante(const QString &abreviatura, QString &condicion, const QString &columna,
                              const QString &conector, bool otrosTipos);

// "DP", "DC", "CC", "CP" or an empty text.
QString OperacionCtaCteDeTipo(short tipoComprobante);

// "Contado", "Medios de Pago", "Cuenta Corriente" or an empty text.
QString NombreCondicionVenta(long condicionVenta);

}  // namespace basVornCommon
