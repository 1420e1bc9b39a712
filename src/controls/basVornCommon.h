#pragma once

#include <QString>
#include <QVariant>

namespace basVornCommon {

// Opens the lookup dialog over `sentencia` (plus the extra condition and, when asked, the
// session's company and branch condition) and returns the chosen row's `campoRetorno`, or an
// empty text. The arguments the original accepted without using keep their places.
QString AbrirBusqueda(const QString &sentencia, const QString &filtroExtra, const QString &campoRetorno,
                      const QString &campoBusqueda, const QString &campoGrande, bool noUsado6 = false,
                      bool filtrarEmpresaSucursal = false, long noUsado8 = 0, const QVariant &noUsado9 = {},
                      const QString &titulo = QStringLiteral("Buscar"), const QString &agrupar = {},
                      const QString &noUsado12 = {}, bool devolverSiHay1Solo = false);

// The statement AbrirBusqueda hands to the dialog.
QString SentenciaBusqueda(const QString &sentencia, const QString &filtroExtra, bool filtrarEmpresaSucursal,
                          const QString &filtroEmpresaSucursal);

}  // namespace basVornCommon
