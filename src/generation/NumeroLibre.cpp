/*
 * Picks the number a new voucher of a series can take. Siguiente starts one above the highest
 * number that clsComprobantes reports and steps upward, asking Ocupado about each candidate until
 * one is free. The voucher type decides both the table that is searched and the columns that
 * narrow the search. Nothing is reserved here: the answer holds for the moment of the query, so a
 * caller that writes the number must keep check and write together.
 */
#include "generation/NumeroLibre.h"

#include "generation/SqlCorrida.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/RuntimeErrors.h"
#include "vouchers/clsComprobantes.h"

#include <limits>

namespace NumeroLibre {

namespace {

bool EnPresupuestos(std::int32_t tipo) {
    return tipo == 10 || tipo == 13 || tipo == 14 || tipo == 15;
}

// Quotations of types 10 and 14 are numbered without a letter.
bool ConLetra(std::int32_t tipo) {
    return tipo != 10 && tipo != 14;
}

}  // namespace

bool Ocupado(platform::db::Connection &principal, const Serie &s, std::int32_t numero,
             std::int32_t excluido) {
    using SqlCorrida::Numero;
    QString sql = QStringLiteral("SELECT NroInterno FROM ") +
                  (EnPresupuestos(s.tipo) ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas")) +
                  QStringLiteral(" WHERE Tipo = ") + Numero(s.tipo) + QStringLiteral(" AND Numero = ") +
                  Numero(numero) + QStringLiteral(" AND Empresa = ") + Numero(s.empresa) +
                  QStringLiteral(" AND Sucursal = ") + Numero(s.sucursal);
    if (!EnPresupuestos(s.tipo)) sql += QStringLiteral(" AND Boca = ") + Numero(s.boca);
    if (ConLetra(s.tipo)) sql += QStringLiteral(" AND Letra = ") + SqlCorrida::Texto(s.letra);
    // Lets a stored voucher be checked against the others without its own row counting as a rival.
    if (excluido > 0) sql += QStringLiteral(" AND NroInterno <> ") + Numero(excluido);
    platform::db::Recordset rs;
    rs.open(sql, principal);
    return !rs.EOF_();
}

std::int32_t Siguiente(platform::db::Connection &principal, const Serie &s) {
    clsComprobantes comprobantes;
    const std::int32_t ultimo = comprobantes.ObtenerUltimoNumeroReal(static_cast<std::int16_t>(s.tipo),
                                                                     s.boca, s.letra, s.empresa, s.sucursal);
    // Tested before the addition, because ultimo + 1 would overflow a signed 32-bit integer.
    if (ultimo == std::numeric_limits<std::int32_t>::max())
        platform::RuntimeErrors::raise(platform::RuntimeErrors::Overflow);
    std::int32_t numero = ultimo + 1;
    // With 41 as the highest number and 42 taken meanwhile, 42 is asked about, then 43 is
    // returned. The search passes over 1000 taken numbers and raises on the next taken one.
    for (int salto = 0; Ocupado(principal, s, numero); ++salto) {
        if (salto == MaximoSaltos || numero == std::numeric_limits<std::int32_t>::max())
            platform::RuntimeErrors::raise(platform::RuntimeErrors::Overflow);
        ++numero;
    }
    return numero;
}

}  // namespace NumeroLibre
