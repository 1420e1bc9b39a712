#include "accounts/clsCobroPago.h"

#include "accounts/SentenciasEnUnidad.h"
#include "accounts/clsBanco.h"
#include "accounts/clsCaja.h"
#include "common/ConsultasComunes.h"
#include "platform/dialogs/DialogService.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"

#include <QList>

namespace {

using consultas::numero;
namespace MsgStyle = platform::MsgStyle;

constexpr long kAccionError = 3;

const QString kAvisoCheques = QStringLiteral(
    "Hay Cheques relacionados con este Comprobante. Los mismos no se borrarán y seguirán apareciendo en los "
    "informes de Cheques y en Administración de Cheques. Debera eliminarlos manualmente.");
const QString kPreguntaDepositos =
    QStringLiteral("Este comprobante tiene Depositos Bancarios/Transferencias. ¿ Desea Eliminarlas ?");

long chequesVinculados(const QString &id) {
    const auto cuenta = consultas::primerValor(
        QStringLiteral("SELECT COUNT(*) AS Cheques FROM RegistroCheques WHERE IdCobroPago = ") + id);
    return cuenta ? consultas::enteroDe(*cuenta, QStringLiteral("0")) : 0;
}

QList<std::int32_t> movimientosDeDepositos(const QString &id) {
    QList<std::int32_t> movimientos;
    consultas::Consulta depositos(
        QStringLiteral("SELECT IdMovBanco FROM RegistroDepositos WHERE IdCobroPago = ") + id);
    for (auto &rs = depositos.rs(); !depositos.vacia() && !rs.EOF_(); rs.moveNext())
        movimientos << static_cast<std::int32_t>(
            consultas::enteroDe(rs.value(QStringLiteral("IdMovBanco")), QStringLiteral("-1")));
    return movimientos;
}

bool ejecutar(const QString &sql) {
    return SentenciasEnUnidad::EjecutarMostrandoError(sql);
}

}  // namespace

bool clsCobroPago::Eliminar(std::int32_t lIdCobroPago, bool Preguntar, bool Aviso) {
    if (lIdCobroPago <= 0) {
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral("No se puede eliminado el comprobante. IdCobroPago = ") +
                QString::number(lIdCobroPago),
            MsgStyle::Exclamation);
        return false;
    }
    const QString id = numero(lIdCobroPago);
    QList<std::int32_t> movimientosBanco;
    bool borrarBanco = true;
    long cheques = 0;
    if (!SentenciasEnUnidad::Leer([&] {
            cheques = chequesVinculados(id);
            movimientosBanco = movimientosDeDepositos(id);
        }))
        return false;
    if (Aviso && cheques > 0) mMainTramvale::MsgBoxTraducido(kAvisoCheques, MsgStyle::Information);
    if (!movimientosBanco.isEmpty() && Preguntar)
        borrarBanco =
            mMainTramvale::MsgBoxTraducido(kPreguntaDepositos, MsgStyle::YesNo | MsgStyle::Question) ==
            platform::MsgAnswer::Yes;

    const auto bancos = [&] {
        if (!borrarBanco) return true;
        clsBanco banco;
        for (std::int32_t movimiento : movimientosBanco)
            if (!banco.EliminarMovimiento(movimiento, -1)) return false;
        return true;
    };
    const auto caja = [&] {
        if (clsCaja().EliminarMovimientoXIdCobroPago(lIdCobroPago)) return true;
        mMainTramvale::RegistrarActividad(kAccionError, QStringLiteral("clsCobroPago.Eliminaro.oCaja."
                                                                       "EliminarMovimientoXIdCobroPago(") +
                                                            id +
                                                            QStringLiteral("). No se pudo eliminar el "
                                                                           "movimiento de caja"));
        return false;
    };
    const auto sentencia = [](QString sql) { return [sql] { return ejecutar(sql); }; };
    return SentenciasEnUnidad::Ejecutar({
        sentencia(
            QStringLiteral("UPDATE RegistroCheques SET IdCobroPago = 0, IdMedio = 0 WHERE IdCobroPago = ") +
            id),
        sentencia(QStringLiteral("UPDATE RegistroCheques SET ChEstado = 0 WHERE Id2CobroPagoEndoso = ") + id),
        sentencia(QStringLiteral("UPDATE RegistroCheques SET ChEndoso = '', Id2CobroPagoEndoso = 0, "
                                 "IdProveedorEndoso = 0 WHERE Id2CobroPagoEndoso = ") +
                  id),
        sentencia(QStringLiteral(" DELETE FROM CtaCte") + QStringLiteral(" WHERE IdCobroPago = ") + id +
                  QStringLiteral(" OR    IdCobroPago2 = ") + id),
        sentencia(QStringLiteral("DELETE FROM RegistroTarjetasCredito WHERE IdCobroPago = ") + id),
        bancos,
        sentencia(QStringLiteral("DELETE FROM RegistroDepositos WHERE IdCobroPago = ") + id),
        caja,
        sentencia(QStringLiteral("DELETE FROM RegistroTickets WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM RegistroVarios WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM CobrosPagos_Detalles WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM CobrosPagos_Medios WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM CobrosPagos WHERE IdCobroPago = ") + id),
    });
}
