#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// The chain columns of Facturas and Presupuestos: Anterior points to the voucher a voucher was made
// from, Siguiente to what was made from it. A link is the prefix letter of the linked voucher's
// type followed by its NroInterno ("P1234"), or one of the markers below. Every writer and reader of
// the chain builds and reads the values here, so there is one format.
namespace EnlaceComprobante {

// Siguiente of a processed origin; the vouchers made from it are found by their Anterior.
inline const QString Procesado = QStringLiteral("F");
// Anterior of an invoice billed from delivery notes; each of them holds "F" and its NroInterno.
inline const QString FacturaDeRemitos = QStringLiteral("R");
// Anterior of a cancelled quotation or order.
inline const QString Cancelado = QStringLiteral("CANCEL");
// The first two characters of the Siguiente of a voucher transferred to another branch.
inline const QString MarcaTransferido = QStringLiteral("TR");

inline const QString TablaFacturas = QStringLiteral("Facturas");
inline const QString TablaPresupuestos = QStringLiteral("Presupuestos");

struct Enlace {
    QString prefijo;          // upper case; empty when the value has none
    std::int32_t numero = 0;  // 0 when the value carries no number
};

// A stored value read: the first character upper-cased, a blank giving no prefix; the number is
// the leading number of the rest, rounded to a whole number ("CANCEL" is "C" and 0, "F" is "F" and
// 0). Null reads as the empty text. A number beyond 32 bits raises error 6.
Enlace Leer(const QVariant &valor);

// The value that points to a voucher: the prefix followed by its NroInterno in decimal digits.
QString Texto(const QString &prefijo, std::int32_t nroInterno);

// The prefix letter of a voucher type: 0 "H", 1 "V", 4 "E", 5 "S", 10 "C", 11 "R", 13 "P",
// 14 "D", 15 "M", 16 "W"; empty for every other type, whose links carry the bare number.
QString PrefijoTipoComp(std::int16_t tipo);

// The header table a prefix points into: "Facturas" for the empty prefix and the letters of
// "FRVWESH", "Presupuestos" for those of "PMQPDC", empty for any other.
QString TablaDePrefijo(const QString &prefijo);

// True when the value marks a transfer to another branch (case matters: "tr" is no mark).
bool EsTransferido(const QString &valor);

// The voucher header table a caller names ("Facturas" or "Presupuestos", in any case) as the
// statements write it. Any other name raises error 5: it would otherwise reach SQL as a name.
const QString &TablaComprobantes(const QString &tabla);

}  // namespace EnlaceComprobante
