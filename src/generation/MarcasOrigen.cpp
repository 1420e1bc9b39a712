#include "generation/MarcasOrigen.h"

#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/EnlaceComprobante.h"

#include <algorithm>

namespace MarcasOrigen {

using SqlCorrida::Numero;

QString SinAlias(const QString &tabla) {
    return tabla.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

void AvisarOrigenesTomados(int grupos) {
    if (grupos <= 0) return;
    const QString texto = grupos == 1
                              ? MensajeOrigenesTomados
                              : QStringLiteral("Otra terminal ya procesó los comprobantes de origen de ") +
                                    QString::number(grupos) +
                                    QStringLiteral(" grupos. No se generaron sus comprobantes.");
    mMainTramvale::MsgBoxTraducido(texto, platform::MsgStyle::Exclamation, QString());
}

namespace {

// The origin that takes the voucher's forward link in the statement that marks it, and the link.
struct Enlace {
    std::int32_t origen = -1;
    QString siguiente;  // the column's text, quoted
};

bool marcar(platform::db::Connection &conexion, const Marcas &m, const Enlace &enlace) {
    const QString tabla = EnlaceComprobante::TablaComprobantes(m.tablaOrigen);
    for (const std::int32_t n : m.origenes) {
        const QString siguiente = n == enlace.origen ? enlace.siguiente : QStringLiteral("'F'");
        // Marked only while still pending, in one statement: of two copies marking one origin at
        // once, the second finds it marked.
        const long marcados = conexion.execute(
            QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Siguiente=") + siguiente +
            QStringLiteral(", IdEstado = ") + Numero(m.estado) + QStringLiteral(" WHERE NroInterno = ") +
            Numero(n) + QStringLiteral(" AND (IsNull(Siguiente) OR Siguiente='')"));
        if (marcados > 0) continue;
        if (m.soloPendientes) return false;
        conexion.execute(
            QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET IdEstado = ") + Numero(m.estado) +
            (n == enlace.origen ? QStringLiteral(", Siguiente = ") + enlace.siguiente : QString()) +
            QStringLiteral(" WHERE NroInterno = ") + Numero(n));
    }
    if (!m.lineasEnPresupuestos) return true;
    const QString lineas = QStringLiteral("Presupuestos_Articulos");
    if (m.optUno) {
        // A line never delivered before (Null) counts from 0.
        for (const auto &[id, cantidad] : m.entregas)
            conexion.execute(QStringLiteral("UPDATE ") + lineas +
                             QStringLiteral(" SET Entregado = IIF(IsNull(Entregado),0,Entregado) + ") +
                             SqlCorrida::Monto(cantidad) + QStringLiteral(" WHERE ID = ") + Numero(id));
    } else {
        for (const std::int32_t n : m.origenes)
            conexion.execute(QStringLiteral("UPDATE ") + lineas +
                             QStringLiteral(" SET Entregado = Cantidad  WHERE NroInterno = ") + Numero(n));
    }
    return true;
}

QString enlaceSiguiente(std::int32_t guardado) {
    return SqlCorrida::Texto(EnlaceComprobante::Texto(EnlaceComprobante::Procesado, guardado));
}

// The voucher's back link to the group's last origin.
void marcarAnterior(platform::db::Connection &conexion, const Marcas &m, const QString &tablaDestino,
                    std::int32_t guardado) {
    if (m.cadenaAnterior && !m.origenes.empty())
        conexion.execute(QStringLiteral("UPDATE ") + EnlaceComprobante::TablaComprobantes(tablaDestino) +
                         QStringLiteral(" SET Anterior = ") +
                         SqlCorrida::Texto(EnlaceComprobante::Texto(QStringLiteral("P"), m.origenes.back())) +
                         QStringLiteral(" WHERE NroInterno = ") + Numero(guardado));
}

void marcarSiguiente(platform::db::Connection &conexion, const Marcas &m, std::int32_t guardado) {
    if (m.ultimoOrigen >= 0)
        conexion.execute(QStringLiteral("UPDATE ") + EnlaceComprobante::TablaComprobantes(m.tablaOrigen) +
                         QStringLiteral(" SET Siguiente = ") + enlaceSiguiente(guardado) +
                         QStringLiteral(" WHERE NroInterno = ") + Numero(m.ultimoOrigen));
}

}  // namespace

bool MarcarOrigenes(platform::db::Connection &conexion, const Marcas &m) {
    return marcar(conexion, m, Enlace());
}

void MarcarCadena(platform::db::Connection &conexion, const Marcas &m, const QString &tablaDestino,
                  std::int32_t guardado) {
    marcarAnterior(conexion, m, tablaDestino, guardado);
    marcarSiguiente(conexion, m, guardado);
}

bool MarcarOrigenesYCadena(platform::db::Connection &conexion, const Marcas &marcas, const Marcas &cadena,
                           const QString &tablaDestino, std::int32_t guardado) {
    const bool enElGrupo = cadena.ultimoOrigen >= 0 &&
                           std::find(marcas.origenes.begin(), marcas.origenes.end(), cadena.ultimoOrigen) !=
                               marcas.origenes.end();
    if (!marcar(conexion, marcas,
                enElGrupo ? Enlace{cadena.ultimoOrigen, enlaceSiguiente(guardado)} : Enlace()))
        return false;
    marcarAnterior(conexion, cadena, tablaDestino, guardado);
    if (!enElGrupo) marcarSiguiente(conexion, cadena, guardado);
    return true;
}

}  // namespace MarcasOrigen
