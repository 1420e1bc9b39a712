/*
 * Finds a voucher letter in two steps: it reads the customer's IVA_Tipo in the session's current
 * company, then fetches the option that OpcionDeIva names for it.
 */
#include "mainwindow/LetraSegunCliente.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "mainwindow/OpcionesGeneracion.h"
#include "session/EstadoSesion.h"

namespace LetraSegunCliente {

QString OpcionDeIva(std::int32_t ivaTipo) {
    switch (ivaTipo) {
        case 0:
            return QStringLiteral("EmpresaLetra");
        case 2:
            return QStringLiteral("EmpresaLetraExento");
        case 4:
        case 5:
            return QStringLiteral("EmpresaLetraMonotributo");
        default:
            return QStringLiteral("EmpresaLetraNoInscripto");
    }
}

QString Letra(std::int32_t idCliente) {
    const auto &sesion = mMainTramvale::Sesion();
    const auto ivaTipo = OpcionesGeneracion::Entero(basVornCommon::ObtenerValorCampo(
        QStringLiteral("Clientes"), QStringLiteral("IdCliente"), consultas::numero(idCliente),
        QStringLiteral("IVA_Tipo"), sesion.EmpresaActual, mMainTramvale::SinCondicion, QString(), QString()));
    // Returns before the mapping, because taking a missing value as 0 would choose "EmpresaLetra",
    // the same as a real IVA_Tipo of 0.
    if (!ivaTipo) return QString();
    return fnGeneralesADO::GetOption(OpcionDeIva(*ivaTipo), -1, -1);
}

}  // namespace LetraSegunCliente
