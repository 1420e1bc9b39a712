#include "generation/CargaTramelo.h"

#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/basFuncionesCompartidasValores.h"
#include "generation/CamposCorrida.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <QStringList>

namespace CargaTramelo {

namespace {

using basFuncionesCompartidas::NullDefault;
using platform::db::Recordset;

QString Numero(Recordset &rs, const char *campo) {
    return SqlCorrida::NumeroONulo(rs.value(QString::fromLatin1(campo)));
}
QString Monto(Recordset &rs, const char *campo, const char *porDefecto) {
    return SqlCorrida::Monto(CamposCorrida::Monto(rs, campo, porDefecto));
}
QString Texto(Recordset &rs, const char *campo, const char *porDefecto) {
    return SqlCorrida::Texto(
        NullDefault(rs.value(QString::fromLatin1(campo)), QString::fromLatin1(porDefecto)));
}

// The origin's header discount, a chain of percentages such as "10+5", as the one percentage.
QString DescuentoTotal(Recordset &rs) {
    QString texto = NullDefault(rs.value(QStringLiteral("DescuentoTotal")), QStringLiteral("0"));
    if (texto.trimmed().isEmpty()) texto = QStringLiteral("0");
    const double porcentaje = basFuncionesCompartidasADO::PorcentajeEncadenado(texto, false);
    return SqlCorrida::Monto(platform::Currency::fromDouble(porcentaje));
}

QString CodigoAgrupado(Recordset &rs) {
    const QVariant codigo = rs.value(QStringLiteral("CodProdPrincipal"));
    if (codigo.isNull()) return QStringLiteral("NULL");
    return SqlCorrida::Texto(platform::CStr(codigo) + QStringLiteral("00") +
                             platform::CStr(rs.value(QStringLiteral("ultimoscracteres")).isNull()
                                                ? QVariant(QString())
                                                : rs.value(QStringLiteral("ultimoscracteres"))));
}

}  // namespace

QString SentenciaFila(Recordset &rs, bool agrupado) {
    QStringList v;
    v << Numero(rs, "Numero");
    if (!agrupado) v << Numero(rs, "Tipo") << Numero(rs, "Boca");
    v << SqlCorrida::TextoONulo(rs.value(QStringLiteral("Letra"))) << Numero(rs, "IdLista")
      << Numero(rs, "IVA_Tipo") << Numero(rs, "IdProducto") << Monto(rs, "Comision", "0")
      << SqlCorrida::Numero(platform::CLng(NullDefault(rs.value(QStringLiteral("IdVendedor")), -1)))
      << Monto(rs, "CantidadTotal", "1") << Monto(rs, "PRECIO", "0") << Monto(rs, "Alic_IVA", "0")
      << Numero(rs, "NroInterno") << Numero(rs, "IdCliente") << Monto(rs, "Descuento", "0")
      << Texto(rs, "DescuentoTexto", "")
      << (agrupado ? CodigoAgrupado(rs)
                   : SqlCorrida::TextoONulo(rs.value(QStringLiteral("CodProdPrincipal"))))
      << Monto(rs, "DescuentoPorc", "0") << DescuentoTotal(rs) << Texto(rs, "Detalle", "") << Numero(rs, "Id")
      << Texto(rs, "presupuestoconiva", "N");
    const QString columnas =
        agrupado ? QStringLiteral(
                       " INSERT INTO Tramelo (Numero, Letra, idLista, IVA_Tipo, IdProducto, Comision, "
                       "idVendedor, CantidadTotal, Precio, Alic_Iva, NroInterno, idCliente, Descuento, "
                       "DescuentoTexto, CodProdPrincipal,DescuentoPorc,DescuentoTotal, Detalle,id2,"
                       "Presupuestoconiva) VALUES (")
                 : QStringLiteral(
                       " INSERT INTO Tramelo (Numero, Tipo, Boca, Letra, idLista, IVA_Tipo, IdProducto, "
                       "Comision, idVendedor, CantidadTotal, Precio, Alic_Iva, NroInterno, idCliente, "
                       "Descuento, DescuentoTexto, CodProdPrincipal,DescuentoPorc,DescuentoTotal, Detalle,"
                       "id2,Presupuestoconiva) VALUES (");
    return columnas + v.join(',') + QStringLiteral(")");
}

int Cargar(platform::db::Connection &trabajo, Recordset &items, bool agrupado) {
    int cargadas = 0;
    trabajo.beginTrans();
    for (; !items.EOF_(); items.moveNext()) {
        const QString codigo =
            platform::CStr(NullDefault(items.value(QStringLiteral("CodProdPrincipal")), QString()));
        QString estado = QStringLiteral("Código: ") + codigo;
        mMainTramvale::MostrarEnBarraEstado(1, estado);
        try {
            trabajo.execute(SentenciaFila(items, agrupado));
        } catch (const platform::VbError &error) {
            trabajo.rollbackTrans();
            throw platform::VbError(error.number(),
                                    QStringLiteral("No se pudo cargar la línea del producto ") + codigo +
                                        QStringLiteral(" del comprobante de origen: ") + error.description());
        }
        ++cargadas;
    }
    trabajo.commitTrans();
    if (cargadas > 0) {
        QString vacio;
        mMainTramvale::MostrarEnBarraEstado(2, vacio);
    }
    return cargadas;
}

}  // namespace CargaTramelo
