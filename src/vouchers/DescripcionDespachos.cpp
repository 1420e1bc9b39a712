/*
 * Writes the descriptions of the dispatch grid back onto the stored lines of one voucher, one
 * UPDATE per grid row, matched by voucher, product and dispatch. A VbError does not leave the
 * method: it is put in ErrorState, so the caller has to look there.
 */
#include "dispatches/clsDespachos.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsComprobantes.h"

void clsComprobantes::ActualizarDescripcionDespachos(std::int32_t NroInterno) {
    namespace SqlQuote = platform::db::SqlQuote;
    const auto &sesion = mMainTramvale::Sesion();
    std::vector<RenglonGrillaDespachos> renglones;
    try {
        renglones = clsDespachos().RenglonesGrilla();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        return;
    }
    if (!sesion.ConexionPrincipal) return;
    // The line's description is its Detalle; its dispatch is kept as text in Despacho.
    for (const RenglonGrillaDespachos &r : renglones) {
        try {
            sesion.ConexionPrincipal->execute(
                QStringLiteral("UPDATE FACTURAS_ARTICULOS SET Detalle = ") + SqlQuote::text(r.Descripcion) +
                QStringLiteral(" WHERE nroInterno = ") +
                SqlQuote::number(static_cast<long long>(NroInterno)) + QStringLiteral(" AND idProducto = ") +
                SqlQuote::number(static_cast<long long>(r.IdProducto)) + QStringLiteral(" AND Despacho = ") +
                SqlQuote::text(QString::number(r.IdDespacho)));
        } catch (const platform::VbError &e) {
            // The loop goes on after a failed row, so the rows behind it are still tried; an
            // earlier update is not taken back here.
            platform::ErrorState::set(e);
        }
    }
}
