#include "generation/CargaTramelo.h"

#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/basFuncionesCompartidasValores.h"
#include "generation/CamposCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/ForwardQuery.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <QElapsedTimer>
#include <optional>

namespace CargaTramelo {

namespace {

using basFuncionesCompartidas::NullDefault;
using platform::db::ForwardQuery;
using platform::db::Recordset;

// Rows a statement: few statements, far below the engine's limit of bound values.
constexpr std::size_t FilasPorSentencia = 200;
// The status bar follows the loading without costing it a repaint a line.
constexpr qint64 MilisegundosEntreCodigos = 200;

// The helpers read the current row of a recordset or of a forward query alike.
template <typename Filas>
QVariant Numero(Filas &rs, const char *campo) {
    const QVariant valor = rs.value(QString::fromLatin1(campo));
    if (valor.isNull()) return {};
    return QVariant(qlonglong(platform::CLng(valor)));
}
QVariant Monto(platform::Currency valor) {
    return valor.toDouble();
}
template <typename Filas>
QVariant Monto(Filas &rs, const char *campo, const char *porDefecto) {
    return Monto(CamposCorrida::Monto(rs.value(QString::fromLatin1(campo)), porDefecto));
}
template <typename Filas>
QVariant Texto(Filas &rs, const char *campo, const char *porDefecto) {
    return NullDefault(rs.value(QString::fromLatin1(campo)), QString::fromLatin1(porDefecto));
}
template <typename Filas>
QVariant TextoONulo(Filas &rs, const char *campo) {
    const QVariant valor = rs.value(QString::fromLatin1(campo));
    if (valor.isNull()) return {};
    return platform::CStr(valor);
}

// The origin's header discount, a chain of percentages such as "10+5", as the one percentage.
template <typename Filas>
QVariant DescuentoTotal(Filas &rs) {
    QString texto = NullDefault(rs.value(QStringLiteral("DescuentoTotal")), QStringLiteral("0"));
    if (texto.trimmed().isEmpty()) texto = QStringLiteral("0");
    const double porcentaje = basFuncionesCompartidasADO::PorcentajeEncadenado(texto, false);
    return Monto(platform::Currency::fromDouble(porcentaje));
}

template <typename Filas>
QVariant CodigoAgrupado(Filas &rs) {
    const QVariant codigo = rs.value(QStringLiteral("CodProdPrincipal"));
    if (codigo.isNull()) return {};
    const QVariant final = rs.value(QStringLiteral("ultimoscracteres"));
    return platform::CStr(codigo) + QStringLiteral("00") +
           platform::CStr(final.isNull() ? QVariant(QString()) : final);
}

template <typename Filas>
QString Codigo(Filas &rs) {
    return platform::CStr(NullDefault(rs.value(QStringLiteral("CodProdPrincipal")), QString()));
}

[[noreturn]] void LineaFallida(platform::db::Connection &trabajo, const QString &codigo,
                               const platform::VbError &error) {
    if (trabajo.inTransaction()) trabajo.rollbackTrans();
    throw platform::VbError(error.number(), QStringLiteral("No se pudo cargar la línea del producto ") +
                                                codigo + QStringLiteral(" del comprobante de origen: ") +
                                                error.description());
}

// The rows of a statement waiting to go in, with the code of each for its message.
struct Tanda {
    std::vector<std::vector<QVariant>> filas;
    QStringList codigos;

    void Escribir(platform::db::Connection &trabajo, const QStringList &columnas) {
        if (filas.empty()) return;
        try {
            trabajo.driver().insertRows(QStringLiteral("Tramelo"), columnas, filas);
        } catch (const platform::VbError &error) {
            // The statement went in whole or not at all: row by row names the line that fails.
            if (!trabajo.inTransaction()) LineaFallida(trabajo, codigos.front(), error);
            for (std::size_t i = 0; i < filas.size(); ++i) {
                try {
                    trabajo.driver().insertRow(QStringLiteral("Tramelo"), columnas, filas[i]);
                } catch (const platform::VbError &deLaLinea) {
                    LineaFallida(trabajo, codigos[qsizetype(i)], deLaLinea);
                }
            }
            LineaFallida(trabajo, codigos.front(), error);
        }
        filas.clear();
        codigos.clear();
    }
};

}  // namespace

const QStringList &Columnas(bool agrupado) {
    static const QStringList agrupadas = {"Numero",
                                          "Letra",
                                          "idLista",
                                          "IVA_Tipo",
                                          "IdProducto",
                                          "Comision",
                                          "idVendedor",
                                          "CantidadTotal",
                                          "Precio",
                                          "Alic_Iva",
                                          "NroInterno",
                                          "idCliente",
                                          "Descuento",
                                          "DescuentoTexto",
                                          "CodProdPrincipal",
                                          "DescuentoPorc",
                                          "DescuentoTotal",
                                          "Detalle",
                                          "id2",
                                          "Presupuestoconiva"};
    static const QStringList simples = [] {
        QStringList c = agrupadas;
        c.insert(1, QStringLiteral("Tipo"));
        c.insert(2, QStringLiteral("Boca"));
        return c;
    }();
    return agrupado ? agrupadas : simples;
}

namespace {

template <typename Filas>
std::vector<QVariant> Valores(Filas &rs, bool agrupado) {
    std::vector<QVariant> v;
    v.reserve(22);
    v.push_back(Numero(rs, "Numero"));
    if (!agrupado) {
        v.push_back(Numero(rs, "Tipo"));
        v.push_back(Numero(rs, "Boca"));
    }
    v.push_back(TextoONulo(rs, "Letra"));
    v.push_back(Numero(rs, "IdLista"));
    v.push_back(Numero(rs, "IVA_Tipo"));
    v.push_back(Numero(rs, "IdProducto"));
    v.push_back(Monto(rs, "Comision", "0"));
    v.push_back(qlonglong(platform::CLng(NullDefault(rs.value(QStringLiteral("IdVendedor")), -1))));
    v.push_back(Monto(rs, "CantidadTotal", "1"));
    v.push_back(Monto(rs, "PRECIO", "0"));
    v.push_back(Monto(rs, "Alic_IVA", "0"));
    v.push_back(Numero(rs, "NroInterno"));
    v.push_back(Numero(rs, "IdCliente"));
    v.push_back(Monto(rs, "Descuento", "0"));
    v.push_back(Texto(rs, "DescuentoTexto", ""));
    v.push_back(agrupado ? CodigoAgrupado(rs) : TextoONulo(rs, "CodProdPrincipal"));
    v.push_back(Monto(rs, "DescuentoPorc", "0"));
    v.push_back(DescuentoTotal(rs));
    v.push_back(Texto(rs, "Detalle", ""));
    v.push_back(Numero(rs, "Id"));
    v.push_back(Texto(rs, "presupuestoconiva", "N"));
    return v;
}

// A recordset's rows from the current one on, and a forward query's rows still to come, one at a
// time: siguiente() moves to the next (stays at the first the first time), false past the last.
class DeRecordset {
public:
    explicit DeRecordset(Recordset &rs) : filas(rs) {}
    bool siguiente() {
        if (m_empezado && !filas.EOF_()) filas.moveNext();
        m_empezado = true;
        return !filas.EOF_();
    }
    Recordset &filas;

private:
    bool m_empezado = false;
};
class DeConsulta {
public:
    explicit DeConsulta(ForwardQuery &q) : filas(q) {}
    bool siguiente() {
        try {
            return filas.next();
        } catch (const platform::VbError &error) {
            throw LecturaFallida(error);
        }
    }
    ForwardQuery &filas;
};

template <typename Origen>
int CargarFilas(platform::db::Connection &trabajo, Origen items, bool agrupado) {
    const QStringList &columnas = Columnas(agrupado);
    int cargadas = 0;
    Tanda tanda;
    QElapsedTimer reloj;
    std::optional<QString> ultimo;  // a code not shown yet
    trabajo.beginTrans();
    try {
        while (items.siguiente()) {
            const QString codigo = Codigo(items.filas);
            if (!reloj.isValid() || reloj.elapsed() >= MilisegundosEntreCodigos) {
                mMainTramvale::MostrarEnBarraEstado(1, QStringLiteral("Código: ") + codigo);
                reloj.start();
                ultimo.reset();
            } else {
                ultimo = codigo;
            }
            try {
                tanda.filas.push_back(Valores(items.filas, agrupado));
            } catch (const platform::VbError &error) {
                LineaFallida(trabajo, codigo, error);
            }
            tanda.codigos << codigo;
            if (tanda.filas.size() == FilasPorSentencia) tanda.Escribir(trabajo, columnas);
            ++cargadas;
        }
    } catch (const LecturaFallida &) {
        // The lines read so far go with the loading: the work table is left as the read found it.
        if (trabajo.inTransaction()) trabajo.rollbackTrans();
        throw;
    }
    tanda.Escribir(trabajo, columnas);
    trabajo.commitTrans();
    if (ultimo) mMainTramvale::MostrarEnBarraEstado(1, QStringLiteral("Código: ") + *ultimo);
    if (cargadas > 0) {
        QString vacio;
        mMainTramvale::MostrarEnBarraEstado(2, vacio);
    }
    return cargadas;
}

}  // namespace

std::vector<QVariant> ValoresFila(Recordset &rs, bool agrupado) {
    return Valores(rs, agrupado);
}

std::vector<QVariant> ValoresFila(const ForwardQuery &items, bool agrupado) {
    return Valores(items, agrupado);
}

int Cargar(platform::db::Connection &trabajo, Recordset &items, bool agrupado) {
    return CargarFilas(trabajo, DeRecordset(items), agrupado);
}

int Cargar(platform::db::Connection &trabajo, ForwardQuery &items, bool agrupado) {
    return CargarFilas(trabajo, DeConsulta(items), agrupado);
}

}  // namespace CargaTramelo
