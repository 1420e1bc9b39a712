#include "generation/MarcasOrigen.h"

#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/EnlaceComprobante.h"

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

bool MarcarOrigenes(platform::db::Connection &conexion, const Marcas &m) {
    const QString tabla = EnlaceComprobante::TablaComprobantes(m.tablaOrigen);
    for (const std::int32_t n : m.origenes) {
        // Marked only while still pending, in one statement: of two copies marking one origin at
        // once, the second finds it marked.
        const long marcados = conexion.execute(
            QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Siguiente='F', IdEstado = ") +
            Numero(m.estado) + QStringLiteral(" WHERE NroInterno = ") + Numero(n) +
            QStringLiteral(" AND (IsNull(Siguiente) OR Siguiente='')"));
        if (marcados > 0) continue;
        if (m.soloPendientes) return false;
        conexion.execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET IdEstado = ") +
                         Numero(m.estado) + QStringLiteral(" WHERE NroInterno = ") + Numero(n));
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

void MarcarCadena(platform::db::Connection &conexion, const Marcas &m, const QString &tablaDestino,
                  std::int32_t guardado) {
    if (m.cadenaAnterior && !m.origenes.empty())
        conexion.execute(QStringLiteral("UPDATE ") + EnlaceComprobante::TablaComprobantes(tablaDestino) +
                         QStringLiteral(" SET Anterior = ") +
                         SqlCorrida::Texto(EnlaceComprobante::Texto(QStringLiteral("P"), m.origenes.back())) +
                         QStringLiteral(" WHERE NroInterno = ") + Numero(guardado));
    if (m.ultimoOrigen >= 0)
        conexion.execute(QStringLiteral("UPDATE ") + EnlaceComprobante::TablaComprobantes(m.tablaOrigen) +
                         QStringLiteral(" SET Siguiente = ") +
                         SqlCorrida::Texto(EnlaceComprobante::Texto(EnlaceComprobante::Procesado, guardado)) +
                         QStringLiteral(" WHERE NroInterno = ") + Numero(m.ultimoOrigen));
}

}  // namespace MarcasOrigen
