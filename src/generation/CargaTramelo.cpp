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
#include "platform/runtime/NullValue.h"
#include "platform/runtime/VariantType.h"

#include <QElapsedTimer>
#include <QSet>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace CargaTramelo {

namespace {

using basFuncionesCompartidas::NullDefault;
using platform::typeIdOf;
using platform::db::ForwardQuery;
using platform::db::Recordset;

// Rows a statement: few statements, far below the engine's limit of bound values. More rows cost
// no less a row, and the statement is made (its text read and compiled) once a run, at a cost
// that grows with its rows.
constexpr std::size_t FilasPorSentencia = 50;
// The status bar follows the loading without costing it a repaint a line.
constexpr qint64 MilisegundosEntreCodigos = 200;

// A column's place in a recordset or a forward query, -1 without it, and its value there.
int Indice(Recordset &rs, const QString &nombre) {
    return rs.hasField(nombre) ? rs.field(nombre).index() : -1;
}
int Indice(const ForwardQuery &q, const QString &nombre) {
    return q.hasColumn(nombre) ? q.column(nombre) : -1;
}
QVariant Valor(Recordset &rs, int i) {
    return rs.field(i).value();
}
QVariant Valor(const ForwardQuery &q, int i) {
    return q.value(i);
}
// The row's values where its source holds them.
std::span<const QVariant> FilaGuardada(Recordset &) {
    return {};
}
std::span<const QVariant> FilaGuardada(const ForwardQuery &q) {
    return q.heldRow();
}

// The item query's columns the loading reads, found once for the whole loading instead of by name
// at every line. A column the query lacks is asked for by name when read, so it fails as before.
enum class Campo {
    Numero,
    Tipo,
    Boca,
    Letra,
    IdLista,
    IVA_Tipo,
    IdProducto,
    Comision,
    IdVendedor,
    CantidadTotal,
    PRECIO,
    Alic_IVA,
    NroInterno,
    IdCliente,
    Descuento,
    DescuentoTexto,
    CodProdPrincipal,
    DescuentoPorc,
    DescuentoTotal,
    Detalle,
    Id,
    presupuestoconiva,
    ultimoscracteres,
    Cuantos
};
using C = Campo;

template <typename Filas>
class CamposItems {
public:
    explicit CamposItems(Filas &rs) : m_rs(rs) {
        for (int c = 0; c < int(Campo::Cuantos); ++c)
            m_indices[c] = Indice(rs, QString::fromLatin1(Nombre(c)));
    }
    // Once a row is moved to, before its values are read.
    void Leer() { m_fila = FilaGuardada(m_rs); }
    // Read in place where the source holds the row, else made here: good until the next value
    // asked for, so one that is kept is copied.
    const QVariant &operator[](Campo c) const {
        const int i = m_indices[int(c)];
        if (i >= 0 && std::size_t(i) < m_fila.size()) return m_fila[std::size_t(i)];
        if (i < 0) return m_hecho = m_rs.value(QString::fromLatin1(Nombre(int(c))));
        return m_hecho = Valor(m_rs, i);
    }

private:
    static const char *Nombre(int c) {
        // The item query's spellings, in the order of Campo.
        // clang-format off
        static constexpr const char *nombres[int(Campo::Cuantos)] = {
            "Numero", "Tipo", "Boca", "Letra", "IdLista", "IVA_Tipo", "IdProducto", "Comision",
            "IdVendedor", "CantidadTotal", "PRECIO", "Alic_IVA", "NroInterno", "IdCliente", "Descuento",
            "DescuentoTexto", "CodProdPrincipal", "DescuentoPorc", "DescuentoTotal", "Detalle", "Id",
            "presupuestoconiva", "ultimoscracteres"};
        // clang-format on
        return nombres[c];
    }

    Filas &m_rs;
    int m_indices[int(Campo::Cuantos)];
    std::span<const QVariant> m_fila;
    mutable QVariant m_hecho;
};
// A whole number as Tramelo keeps it. The query gives most as whole numbers already: those go as
// they came, read in place instead of through the conversions of any value.
QVariant Numero(QVariant valor) {
    if (platform::isNullValue(valor)) return {};
    if (typeIdOf(valor) == QMetaType::Int) return valor;
    if (typeIdOf(valor) == QMetaType::LongLong) {
        const qlonglong n = *static_cast<const qlonglong *>(valor.constData());
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            return valor;
    }
    return QVariant(qlonglong(platform::CLng(valor)));
}
QVariant Monto(platform::Currency valor) {
    return valor.toDouble();
}
// An amount beyond the money type goes in as Null, and the row's origin is told to the caller
// (`fuera`): the group that holds it fails alone, naming its origin, and the other groups are
// written. Without `fuera` the failure is the caller's.
QVariant Monto(const QVariant &valor, const char *porDefecto, bool *fuera = nullptr) {
    try {
        return Monto(CamposCorrida::Monto(valor, porDefecto));
    } catch (const platform::VbError &) {
        // The money type holds up to 922.337.203.685.477,5807.
        constexpr double MayorMonto = 922337203685477.5807;
        bool numero = false;
        const double leido = valor.toDouble(&numero);
        if (!fuera || !numero || (std::isfinite(leido) && std::fabs(leido) <= MayorMonto)) throw;
        *fuera = true;
        return QVariant();
    }
}
QVariant Texto(const QVariant &valor, const QVariant &porDefecto) {
    return NullDefault(valor, porDefecto);
}
// The seller: a whole number as it comes, -1 for a Null; any other value through its text.
qlonglong Vendedor(const QVariant &valor) {
    if (valor.isNull()) return -1;
    if (typeIdOf(valor) == QMetaType::Int || typeIdOf(valor) == QMetaType::LongLong)
        return platform::CLng(valor);
    return platform::CLng(NullDefault(valor, -1));
}
QVariant TextoONulo(QVariant valor) {
    if (platform::isNullValue(valor)) return {};
    if (typeIdOf(valor) == QMetaType::QString) return valor;
    return platform::CStr(valor);
}

// The origin's header discount, a chain of percentages such as "10+5", as the one percentage. The
// lines of an origin share it: the last one read is kept.
class DescuentosTotales {
public:
    QVariant operator()(const QVariant &valor) {
        // The same value as the line before, as the lines of one origin bring it.
        if (m_ultimo && typeIdOf(valor) == typeIdOf(m_leido) && valor.isNull() == m_leido.isNull() &&
            valor == m_leido)
            return *m_ultimo;
        QString texto = NullDefault(valor, QStringLiteral("0"));
        if (texto.trimmed().isEmpty()) texto = QStringLiteral("0");
        if (!m_ultimo || texto != m_texto) {
            const double porcentaje = basFuncionesCompartidasADO::PorcentajeEncadenado(texto, false);
            m_ultimo = Monto(platform::Currency::fromDouble(porcentaje));
            m_texto = texto;
        }
        m_leido = valor;
        return *m_ultimo;
    }

private:
    QVariant m_leido;
    QString m_texto;
    std::optional<QVariant> m_ultimo;
};

template <typename Filas>
QVariant CodigoAgrupado(const CamposItems<Filas> &rs, const QVariant &codigo) {
    if (codigo.isNull()) return {};
    const QVariant final = rs[C::ultimoscracteres];
    return platform::CStr(codigo) + QStringLiteral("00") +
           platform::CStr(final.isNull() ? QVariant(QString()) : final);
}

// The line's product code as its messages show it.
QString Codigo(const QVariant &codigo) {
    return platform::CStr(NullDefault(codigo, QString()));
}

// The row's values appended to `v`. `codigo`: the row's CodProdPrincipal, read once for the row
// and its messages.
template <typename Filas>
void Valores(const CamposItems<Filas> &rs, bool agrupado, DescuentosTotales &descuentoTotal,
             const QVariant &codigo, std::vector<QVariant> &v, bool *fuera = nullptr) {
    static const QVariant vacio = QString(), no = QStringLiteral("N");
    v.push_back(Numero(rs[C::Numero]));
    if (!agrupado) {
        v.push_back(Numero(rs[C::Tipo]));
        v.push_back(Numero(rs[C::Boca]));
    }
    v.push_back(TextoONulo(rs[C::Letra]));
    v.push_back(Numero(rs[C::IdLista]));
    v.push_back(Numero(rs[C::IVA_Tipo]));
    v.push_back(Numero(rs[C::IdProducto]));
    v.push_back(Monto(rs[C::Comision], "0", fuera));
    v.push_back(Vendedor(rs[C::IdVendedor]));
    v.push_back(Monto(rs[C::CantidadTotal], "1", fuera));
    v.push_back(Monto(rs[C::PRECIO], "0", fuera));
    v.push_back(Monto(rs[C::Alic_IVA], "0", fuera));
    v.push_back(Numero(rs[C::NroInterno]));
    v.push_back(Numero(rs[C::IdCliente]));
    v.push_back(Monto(rs[C::Descuento], "0", fuera));
    v.push_back(Texto(rs[C::DescuentoTexto], vacio));
    v.push_back(agrupado ? CodigoAgrupado(rs, codigo) : TextoONulo(codigo));
    v.push_back(Monto(rs[C::DescuentoPorc], "0", fuera));
    v.push_back(descuentoTotal(rs[C::DescuentoTotal]));
    v.push_back(Texto(rs[C::Detalle], vacio));
    v.push_back(Numero(rs[C::Id]));
    v.push_back(Texto(rs[C::presupuestoconiva], no));
}

[[noreturn]] void LineaFallida(platform::db::Connection &trabajo, const QString &codigo,
                               const platform::VbError &error) {
    if (trabajo.inTransaction()) trabajo.rollbackTrans();
    throw platform::VbError(error.number(), QStringLiteral("No se pudo cargar la línea del producto ") +
                                                codigo + QStringLiteral(" del comprobante de origen: ") +
                                                error.description());
}

// The rows of a statement waiting to go in, their values one row after the other in one array kept
// from statement to statement, with the code of each as read: its text is made only for the
// message of a line that fails.
struct Tanda {
    explicit Tanda(const QStringList &columnas) : columnas(columnas), ancho(std::size_t(columnas.size())) {
        celdas.reserve(FilasPorSentencia * ancho);
        codigos.reserve(FilasPorSentencia);
    }

    std::size_t Filas() const { return codigos.size(); }
    std::span<const QVariant> Fila(std::size_t i) const {
        return std::span<const QVariant>(celdas).subspan(i * ancho, ancho);
    }

    void Escribir(platform::db::Connection &trabajo) {
        if (codigos.empty()) return;
        try {
            trabajo.driver().insertCells(QStringLiteral("Tramelo"), columnas, celdas);
        } catch (const platform::VbError &error) {
            // The statement went in whole or not at all: row by row names the line that fails.
            if (!trabajo.inTransaction()) LineaFallida(trabajo, Codigo(codigos.front()), error);
            for (std::size_t i = 0; i < Filas(); ++i) {
                try {
                    const std::span<const QVariant> fila = Fila(i);
                    trabajo.driver().insertRow(QStringLiteral("Tramelo"), columnas,
                                               std::vector<QVariant>(fila.begin(), fila.end()));
                } catch (const platform::VbError &deLaLinea) {
                    LineaFallida(trabajo, Codigo(codigos[i]), deLaLinea);
                }
            }
            LineaFallida(trabajo, Codigo(codigos.front()), error);
        }
        celdas.clear();
        codigos.clear();
    }

    const QStringList &columnas;
    const std::size_t ancho;
    std::vector<QVariant> celdas;
    std::vector<QVariant> codigos;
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

// The codes written, each once in the order first loaded, as a read of Tramelo gives them.
class CodigosCargados {
public:
    CodigosCargados(std::vector<QString> *destino, bool agrupado)
        : m_destino(destino), m_columna(std::size_t(Columnas(agrupado).indexOf("CodProdPrincipal"))) {}
    void operator()(std::span<const QVariant> fila) {
        if (!m_destino) return;
        const QVariant &codigo = fila[m_columna];
        if (platform::isNullValue(codigo)) {
            if (std::exchange(m_nulo, true)) return;
        } else if (typeIdOf(codigo) == QMetaType::QString) {
            const QString &texto = *static_cast<const QString *>(codigo.constData());
            if (m_vistos.contains(texto)) return;
            m_vistos.insert(texto);
        }
        m_destino->push_back(NullDefault(codigo, QString()));
    }

private:
    std::vector<QString> *m_destino;
    std::size_t m_columna;
    QSet<QString> m_vistos;
    bool m_nulo = false;
};

template <typename Filas>
std::vector<QVariant> ValoresDe(Filas &filas, bool agrupado) {
    DescuentosTotales descuentoTotal;
    CamposItems campos(filas);
    campos.Leer();
    const QVariant codigo = campos[C::CodProdPrincipal];
    std::vector<QVariant> v;
    Valores(campos, agrupado, descuentoTotal, codigo, v);
    return v;
}

template <typename Origen>
int CargarFilas(platform::db::Connection &trabajo, Origen items, bool agrupado,
                std::vector<std::int32_t> *fueraDeRango = nullptr, std::vector<QString> *codigos = nullptr) {
    CodigosCargados cargados(codigos, agrupado);
    int cargadas = 0;
    Tanda tanda(Columnas(agrupado));
    CamposItems campos(items.filas);
    DescuentosTotales descuentoTotal;
    QElapsedTimer reloj;
    std::optional<QVariant> ultimo;  // a code not shown yet
    trabajo.beginTrans();
    try {
        while (items.siguiente()) {
            campos.Leer();
            QVariant leido = campos[C::CodProdPrincipal];
            if (!reloj.isValid() || reloj.elapsed() >= MilisegundosEntreCodigos) {
                mMainTramvale::MostrarEnBarraEstado(1, QStringLiteral("Código: ") + Codigo(leido));
                reloj.start();
                ultimo.reset();
            } else {
                ultimo = leido;
            }
            try {
                bool fuera = false;
                Valores(campos, agrupado, descuentoTotal, leido, tanda.celdas,
                        fueraDeRango ? &fuera : nullptr);
                cargados(tanda.Fila(tanda.Filas()));
                if (fuera) fueraDeRango->push_back(platform::CLng(campos[C::NroInterno]));
            } catch (const platform::VbError &error) {
                LineaFallida(trabajo, Codigo(leido), error);
            }
            tanda.codigos.push_back(std::move(leido));
            if (tanda.Filas() == FilasPorSentencia) tanda.Escribir(trabajo);
            ++cargadas;
        }
    } catch (const LecturaFallida &) {
        // The lines read so far go with the loading: the work table is left as the read found it.
        if (trabajo.inTransaction()) trabajo.rollbackTrans();
        throw;
    }
    tanda.Escribir(trabajo);
    trabajo.commitTrans();
    if (ultimo) mMainTramvale::MostrarEnBarraEstado(1, QStringLiteral("Código: ") + Codigo(*ultimo));
    if (cargadas > 0) {
        QString vacio;
        mMainTramvale::MostrarEnBarraEstado(2, vacio);
    }
    return cargadas;
}

}  // namespace

std::vector<QVariant> ValoresFila(Recordset &rs, bool agrupado) {
    return ValoresDe(rs, agrupado);
}

std::vector<QVariant> ValoresFila(const ForwardQuery &items, bool agrupado) {
    return ValoresDe(items, agrupado);
}

int Cargar(platform::db::Connection &trabajo, Recordset &items, bool agrupado) {
    return CargarFilas(trabajo, DeRecordset(items), agrupado);
}

int Cargar(platform::db::Connection &trabajo, ForwardQuery &items, bool agrupado,
           std::vector<std::int32_t> *fueraDeRango, std::vector<QString> *codigos) {
    return CargarFilas(trabajo, DeConsulta(items), agrupado, fueraDeRango, codigos);
}

}  // namespace CargaTramelo
