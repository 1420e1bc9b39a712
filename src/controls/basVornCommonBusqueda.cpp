/*
 * Builds the statement of a lookup and opens the shared search dialog over it, returning what the
 * dialog's OpenSearch returns. Conditions are joined to the caller's statement one after the
 * other: the extra one, then the company and branch one taken from the session.
 */
#include "controls/basVornCommon.h"

#include "controls/BusquedaSql.h"
#include "controls/frmBuscar2.h"
#include "session/EstadoSesion.h"

namespace basVornCommon {

QString SentenciaBusqueda(const QString &sentencia, const QString &filtroExtra, bool filtrarEmpresaSucursal,
                          const QString &filtroEmpresaSucursal) {
    QString sql = sentencia;
    // An empty condition leaves the statement as it came.
    if (!filtroExtra.isEmpty()) sql = BusquedaSql::UnirCondicion(sql, filtroExtra, Qt::CaseSensitive);
    // Joined to the result of the step above, so both conditions apply when both are given.
    if (filtrarEmpresaSucursal)
        sql = BusquedaSql::UnirCondicion(sql, filtroEmpresaSucursal, Qt::CaseSensitive);
    return sql;
}

QString AbrirBusqueda(const QString &sentencia, const QString &filtroExtra, const QString &campoRetorno,
                      const QString &campoBusqueda, const QString &campoGrande, bool,
                      bool filtrarEmpresaSucursal, long, const QVariant &, const QString &,
                      const QString &agrupar, const QString &, bool devolverSiHay1Solo) {
    Q_UNUSED(campoBusqueda)
    QString sql =
        SentenciaBusqueda(sentencia, filtroExtra, filtrarEmpresaSucursal,
                          filtrarEmpresaSucursal ? mMainTramvale::Sesion().FiltroEmpresaSucursal : QString());
    QString returnField = campoRetorno;
    QString largeField = campoGrande;
    // The large field is also the order field; callers have no separate argument for it.
    QString orderField = campoGrande;
    QString groupBy = agrupar;
    QString filtrarPor;
    return frmBuscar2::Instancia().OpenSearch(sql, returnField, largeField, orderField, groupBy, filtrarPor,
                                              devolverSiHay1Solo);
}

}  // namespace basVornCommon
