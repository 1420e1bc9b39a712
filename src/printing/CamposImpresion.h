#pragma once

#include "printing/ContextoImpresion.h"

class clsImpresion;

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What every field group does alike: read a column of the voucher through NullDefault, and run a
// statement whose failure is recorded and passed over, as the print run does from its first voucher.
namespace campos {

QString valor(ContextoImpresion &ctx, const char *columna, const QVariant &porDefecto = QString());
QString valor(platform::db::Recordset &rs, const char *columna, const QVariant &porDefecto = QString());
// The column as a money amount, 0 for Null.
platform::Currency importe(platform::db::Recordset &rs, const char *columna);

// Runs the statement; a failure is left in the error state and the caller goes on.
void proteger(const std::function<void()> &accion);

// Positions the key (the positioned way) and moves the printer's X by `desplazamientoX` twips and
// its Y by `desplazamientoY` before the value prints with its alignment and label.
void imprimirDesplazado(ContextoImpresion &ctx, const QString &clave, QString texto, double desplazamientoX,
                        double desplazamientoY = 0, int alineacion = 0, bool conEtiqueta = true);

// The first `largo` characters of the text, the raw way; nothing at all for a length below 1.
void imprimirCortado(clsImpresion &motor, const QString &texto, int largo);

// The text in lines of at most `largo` characters, each broken at the last blank that keeps it
// within them (the blank itself is not printed); a word longer than a line is cut. A length below 1
// gives the text whole.
QStringList renglones(const QString &texto, int largo);

// "FACTURA A", "NOTA DE DEBITO B", "NOTA DE CREDITO M" by Tipo 1 to 3 and the letter in capitals:
// only for the letters A, B and M (nothing for another letter), an empty text for other types.
std::optional<QString> tipoEnPalabras(int tipo, const QString &letra);
// The kind of every sale voucher the print run prints, for every letter ("REMITO X", "NOTA DE
// CREDITO E", "SALIDA DE STOCK"), so that any voucher names its kind; empty for other types.
QString tipoEnPalabrasTodas(int tipo, const QString &letra);

// "#0.00" of a money amount: two decimals, no thousands separator.
QString dosDecimales(platform::Currency monto);

}  // namespace campos
