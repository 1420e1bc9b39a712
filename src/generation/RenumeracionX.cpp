/*
 * Changes the number of a stored voucher when no other voucher of its series has it. Renumerar
 * hands the work to Intentar, which reads the voucher's series, asks NumeroLibre whether the
 * number is taken and updates the row, all within one TransaccionAnidada. A refusal and a database
 * error end alike for the user, with one warning and a false answer.
 */
#include "generation/RenumeracionX.h"

#include "data/TransaccionAnidada.h"
#include "generation/NumeroLibre.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"

#include <optional>

namespace RenumeracionX {

namespace {

// The voucher's series; none when the voucher is not stored.
std::optional<NumeroLibre::Serie> SerieDe(platform::db::Connection &principal, const QString &tabla,
                                          std::int32_t nroInterno) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Tipo, Boca, Letra, Empresa, Sucursal FROM ") + tabla +
                QStringLiteral(" WHERE NroInterno = ") + SqlCorrida::Numero(nroInterno),
            principal);
    if (rs.EOF_()) return std::nullopt;
    NumeroLibre::Serie s;
    s.tipo = platform::CLng(rs.value(QStringLiteral("Tipo")));
    s.boca = static_cast<std::int16_t>(platform::CLng(rs.value(QStringLiteral("Boca"))));
    s.letra = platform::CStr(rs.value(QStringLiteral("Letra")));
    s.empresa = platform::CLng(rs.value(QStringLiteral("Empresa")));
    s.sucursal = platform::CLng(rs.value(QStringLiteral("Sucursal")));
    return s;
}

bool Intentar(platform::db::Connection &principal, const QString &tabla, std::int32_t nroInterno,
              std::int32_t numero) {
    // Zero stands for no voucher or no number, so it is refused before a transaction is opened.
    if (nroInterno <= 0 || numero <= 0) return false;
    // The check and the change as one unit: on a file database nobody numbers in between.
    TransaccionAnidada unidad(principal);
    const auto serie = SerieDe(principal, tabla, nroInterno);
    // The voucher itself is excluded, so one that already carries the number counts as done.
    // Ocupado chooses its table from the series' type while the update goes to `tabla`, so both
    // must mean the same table. Nothing has been written yet when this returns without confirming.
    if (!serie || NumeroLibre::Ocupado(principal, *serie, numero, nroInterno)) return false;
    principal.execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Numero = ") +
                      SqlCorrida::Numero(numero) + QStringLiteral(" WHERE NroInterno = ") +
                      SqlCorrida::Numero(nroInterno));
    // Has to follow the update and precede the return, as the change counts only once the unit is
    // confirmed.
    unidad.confirmar();
    return true;
}

}  // namespace

bool Renumerar(platform::db::Connection &principal, const QString &tabla, std::int32_t nroInterno,
               std::int32_t numero) {
    bool hecho = false;
    try {
        // An error is kept in ErrorState and leaves hecho false, so the run can go on with the
        // voucher's own number.
        hecho = Intentar(principal, tabla, nroInterno, numero);
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
    }
    // Shown after Intentar has returned, so the transaction is not held open while the user reads
    // the message.
    if (!hecho)
        platform::Dialogs().messageBox(MensajeNoRenumerado, platform::MsgStyle::Exclamation, QString());
    return hecho;
}

// Failures reach the caller here, unlike in Renumerar. The 0 for a voucher that is not stored is a
// number Renumerar refuses, so it cannot be written to another voucher by that route.
std::int32_t NumeroGuardado(platform::db::Connection &principal, const QString &tabla,
                            std::int32_t nroInterno) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Numero FROM ") + tabla + QStringLiteral(" WHERE NroInterno = ") +
                SqlCorrida::Numero(nroInterno),
            principal);
    return rs.EOF_() ? 0 : platform::CLng(rs.value(QStringLiteral("Numero")));
}

}  // namespace RenumeracionX
