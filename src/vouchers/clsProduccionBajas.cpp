// Deleting and annulling a voucher together with its consumption vouchers.
#include "vouchers/clsProduccion.h"

#include "common/ConsultasComunes.h"
#include "data/SentenciasEnUnidad.h"
#include "platform/runtime/ErrorState.h"
#include "vouchers/EnlaceComprobante.h"
#include "vouchers/clsDescargarCantDeComprobante.h"
#include "vouchers/clsFacturas.h"

#include <functional>
#include <vector>

namespace {

using consultas::numero;

// EjecutarMostrandoError answers a bool, the same result the steps below return to
// SentenciasEnUnidad::Ejecutar.
bool ejecutar(const QString &sql) {
    return SentenciasEnUnidad::EjecutarMostrandoError(sql);
}

// Callers run this before their unit of writes, because EliminarComprobante deletes the very link
// rows it reads. A voucher without links gives an empty list, and the loops over it then do
// nothing.
std::vector<std::int32_t> consumosDe(std::int32_t nroInterno) {
    consultas::Consulta rs(QStringLiteral("SELECT * FROM FacturasProductosArmadosEntradaSalida") +
                           QStringLiteral(" WHERE ComprobanteID = ") + numero(nroInterno));
    std::vector<std::int32_t> salidas;
    for (auto &r = rs.rs(); !rs.vacia() && !r.EOF_(); r.moveNext())
        salidas.push_back(static_cast<std::int32_t>(
            consultas::enteroDe(r.value(QStringLiteral("SalidaID")), QStringLiteral("0"))));
    return salidas;
}

// Matches on ComprobanteID alone, so one statement removes the links to all the consumption
// vouchers of that voucher.
QString sinVinculos(std::int32_t nroInterno) {
    return QStringLiteral("DELETE FROM FacturasProductosArmadosEntradaSalida") +
           QStringLiteral(" WHERE ComprobanteID = ") + numero(nroInterno);
}

// The voucher at the other end of a link of the chain (1 Siguiente, 2 Anterior), when it is one.
struct Vecino {
    QString tabla;
    std::int32_t nroInterno = 0;
    // AnularComprobante puts tabla straight into its SQL, so a neighbour counts only with a
    // positive number and one of the two known table names. A Vecino left at its defaults (empty
    // table, 0) does not exist, and its update is skipped.
    bool existe() const {
        return nroInterno > 0 &&
               (tabla == EnlaceComprobante::TablaFacturas || tabla == EnlaceComprobante::TablaPresupuestos);
    }
};

Vecino vecino(std::int32_t sentido, std::int32_t nroInterno, const QString &tabla) {
    QString comprobante;
    Vecino v;
    // SiguienteAnterior hands back the table and number through its reference arguments. The
    // voucher text it also asks for is not used here.
    clsDescargarCantDeComprobante().SiguienteAnterior(sentido, nroInterno, tabla, comprobante, false, v.tabla,
                                                      v.nroInterno, true);
    return v;
}

}  // namespace

// Reads the consumption vouchers first, then runs three ordered steps: the voucher itself, its
// consumption vouchers, the link rows. Each step returns false on its first failure.
bool clsProduccion::EliminarComprobante(std::int32_t iNroInterno, std::int32_t TipoComp,
                                        bool EsContadoEfectivo, bool IsPresupuesto) {
    // Consumption vouchers hang only from vouchers of Facturas.
    std::vector<std::int32_t> salidas;
    // For a presupuesto the && skips the read, so salidas stays empty: the second step has nothing
    // to delete and the third answers true without running SQL.
    if (!IsPresupuesto && !SentenciasEnUnidad::Leer([&] { salidas = consumosDe(iNroInterno); })) return false;
    return SentenciasEnUnidad::Ejecutar({
        [&] {
            return clsFacturas().Eliminar(iNroInterno, TipoComp, EsContadoEfectivo, IsPresupuesto, false);
        },
        [&] {
            for (std::int32_t salida : salidas)
                if (!clsFacturas().Eliminar(salida, TipoComp, EsContadoEfectivo, false, false)) return false;
            return true;
        },
        [&] { return IsPresupuesto || ejecutar(sinVinculos(iNroInterno)); },
    });
}

// Takes one of two paths. A voucher that is neither presupuesto nor remito goes through
// clsFacturas::Anular and has its consumption vouchers marked. The others are marked by a direct
// update and taken out of their Siguiente/Anterior chain.
bool clsProduccion::AnularComprobante(std::int32_t iNroInterno, bool blnEsPresupuesto, bool blnesRemito) {
    const QString id = numero(iNroInterno);
    if (!blnEsPresupuesto && !blnesRemito) {
        std::vector<std::int32_t> salidas;
        if (!SentenciasEnUnidad::Leer([&] { salidas = consumosDe(iNroInterno); })) return false;
        // A consumption voucher is a bare stock exit: annulled, its units count again.
        return SentenciasEnUnidad::Ejecutar({
            [&] { return clsFacturas().Anular(iNroInterno, false); },
            [&] {
                // With salidas 31 and 32 this runs two updates. If the one for 31 fails, 32 is not
                // tried and the step reports the failure.
                for (std::int32_t salida : salidas)
                    if (!ejecutar(QStringLiteral("UPDATE Facturas Set Anulada='S' WHERE NroInterno=") +
                                  numero(salida)))
                        return false;
                return true;
            },
        });
    }
    const QString tabla =
        blnEsPresupuesto ? EnlaceComprobante::TablaPresupuestos : EnlaceComprobante::TablaFacturas;
    Vecino siguiente;
    Vecino anterior;
    // Both neighbours are looked up before any write, since the last step blanks this voucher's
    // own Siguiente and Anterior.
    if (!SentenciasEnUnidad::Leer([&] {
            siguiente = vecino(1, iNroInterno, tabla);
            anterior = vecino(2, iNroInterno, tabla);
        }))
        return false;
    return SentenciasEnUnidad::Ejecutar({
        [&] {
            return ejecutar(QStringLiteral("UPDATE ") + tabla +
                            QStringLiteral(" Set Anulada='S' WHERE NroInterno=") + id);
        },
        [&] {
            // The following voucher points back through its Anterior, so that is the column to
            // blank; the preceding one points forward through Siguiente. Annulling B in A-B-C
            // leaves A without a next and C without a previous; A and C are not joined to each
            // other.
            return !siguiente.existe() || ejecutar(QStringLiteral("UPDATE ") + siguiente.tabla +
                                                   QStringLiteral(" SET Anterior = '' WHERE NroInterno = ") +
                                                   numero(siguiente.nroInterno));
        },
        [&] {
            return !anterior.existe() || ejecutar(QStringLiteral("UPDATE ") + anterior.tabla +
                                                  QStringLiteral(" SET Siguiente = '' WHERE NroInterno = ") +
                                                  numero(anterior.nroInterno));
        },
        [&] {
            return ejecutar(QStringLiteral("UPDATE ") + tabla +
                            QStringLiteral(" SET Siguiente = '', Anterior = '' WHERE NroInterno = ") + id);
        },
    });
}
