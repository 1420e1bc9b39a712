#include "generation/DeshacerCorrida.h"

#include "common/mMainTramvaleInterfaz.h"
#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "generation/Corrida.h"
#include "generation/GruposTramelo.h"
#include "generation/LineasDestino.h"
#include "generation/MarcasOrigen.h"
#include "generation/PreparacionCorrida.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "vouchers/ContadorSerie.h"
#include "vouchers/clsComprobantes.h"
#include "vouchers/clsProduccion.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <optional>

namespace DeshacerGeneracion {

namespace {

using SqlCorrida::Numero;
using SqlCorrida::NumeroONulo;
using SqlCorrida::Texto;
using SqlCorrida::TextoONulo;

// Origins read by one statement: short enough for any engine's statement limits.
constexpr std::size_t OrigenesPorLectura = 500;

// The same value of the same type: a stored value is given back exactly as it was read.
// An empty text is not a Null one.
bool Igual(const QVariant &a, const QVariant &b) {
    if (a.userType() != b.userType() || a.isNull() != b.isNull()) return false;
    if (a.userType() == QMetaType::QString && a.toString().isNull() != b.toString().isNull()) return false;
    return a == b;
}

QString MontoONulo(const QVariant &valor) {
    return valor.isNull() ? QStringLiteral("NULL") : SqlCorrida::Monto(platform::CCur(valor));
}

// What the voucher's header says of its series.
struct Serie {
    std::int32_t tipo = 0;
    QString letra;
    std::int16_t boca = 0;
    std::int32_t numero = 0;
    std::int32_t empresa = 0;
    std::int32_t sucursal = 0;
};

std::optional<Serie> LeerSerie(platform::db::Connection &conexion, std::int32_t nroInterno) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Tipo, Letra, Boca, Numero, Empresa, Sucursal FROM Facturas WHERE "
                           "NroInterno = ") +
                Numero(nroInterno),
            conexion);
    if (rs.EOF_()) return std::nullopt;
    Serie s;
    s.tipo = platform::CLng(rs.value(QStringLiteral("Tipo")));
    s.letra = platform::CStr(rs.value(QStringLiteral("Letra")));
    s.boca = static_cast<std::int16_t>(platform::CLng(rs.value(QStringLiteral("Boca"))));
    s.numero = platform::CLng(rs.value(QStringLiteral("Numero")));
    s.empresa = platform::CLng(rs.value(QStringLiteral("Empresa")));
    s.sucursal = platform::CLng(rs.value(QStringLiteral("Sucursal")));
    return s;
}

[[noreturn]] void Fallo() {
    if (!platform::ErrorState::isSet())
        platform::ErrorState::set(-2147467259, QStringLiteral("No se pudo eliminar el comprobante."));
    throw platform::VbError(platform::ErrorState::number(), platform::ErrorState::description());
}

void EliminarComprobante(platform::db::Connection &conexion, std::int32_t nroInterno, bool multiProposito) {
    const std::optional<Serie> serie = LeerSerie(conexion, nroInterno);
    if (!serie) return;
    const QString id = Numero(nroInterno);
    // Header, lines (the stock is read from them), consumption vouchers, cash, current account and
    // serial numbers.
    platform::ErrorState::clear();
    if (!clsProduccion().EliminarComprobante(nroInterno, serie->tipo, false, false)) Fallo();
    conexion.execute(QStringLiteral("DELETE FROM DespachosSalidas WHERE IdFacturaSalida = ") + id);
    conexion.execute(QStringLiteral("DELETE FROM PercepcionesProvincias WHERE IdComprobante = ") + id +
                     QStringLiteral(" AND Tipo = ") + Numero(serie->tipo));
    conexion.execute(QStringLiteral("DELETE FROM DomiciliosEntrega WHERE NroInterno = ") + id +
                     QStringLiteral(" AND Tabla = 'F'"));
    // The counter goes back only while it still holds this voucher's number: a later number that
    // another copy took since stays.
    const QString clave = ClaveContadorSerie(serie->tipo, serie->letra, serie->boca);
    if (multiProposito && !clave.isEmpty())
        conexion.execute(QStringLiteral("UPDATE xNumeradores SET Numerador = ") + Numero(serie->numero - 1) +
                         QStringLiteral(" WHERE Empresa = ") + Numero(serie->empresa) +
                         QStringLiteral(" AND Sucursal = ") + Numero(serie->sucursal) +
                         QStringLiteral(" AND LockedText = ") + Texto(clave) +
                         QStringLiteral(" AND Numerador = ") + Numero(serie->numero));
}

// The columns of the product master that the writer sets when it sells a product.
const QString ColumnasPrecio = QStringLiteral("IdProducto, IdCombinacion, PrecioUltimaVenta");
const QString ColumnasProducto = QStringLiteral("IdProducto, FechaMOD, UserMOD");

// Each row read again and given back its values through the row itself, so that every value
// (a date with its time too) goes back exactly as it was read.
void RestaurarFilas(platform::db::Connection &conexion, const Previo &previo) {
    for (const auto &[consulta, valores] : previo.filasProductos) {
        platform::db::Recordset rs;
        rs.open(consulta, conexion, platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
        if (rs.EOF_()) continue;
        for (int i = 0; i < rs.fieldCount(); ++i) rs.field(i).setValue(valores.at(std::size_t(i)));
        rs.update();
    }
}

void Restaurar(platform::db::Connection &conexion, const Previo &previo) {
    RestaurarFilas(conexion, previo);
    for (const OrigenPrevio &o : previo.origenes) {
        conexion.execute(QStringLiteral("UPDATE ") + previo.tabla + QStringLiteral(" SET IdEstado = ") +
                         NumeroONulo(previo.IdEstado(o)) + QStringLiteral(", Siguiente = ") +
                         TextoONulo(previo.Siguiente(o)) + QStringLiteral(" WHERE NroInterno = ") +
                         Numero(o.NroInterno));
        for (const auto &[id, entregado] : previo.lineas(o))
            conexion.execute(QStringLiteral("UPDATE ") + previo.tablaLineas +
                             QStringLiteral(" SET Entregado = ") + MontoONulo(entregado) +
                             QStringLiteral(" WHERE ID = ") + Numero(id));
    }
}

}  // namespace

Previo Leer(platform::db::Connection &conexion, const QString &tabla, const QString &tablaLineas,
            const std::vector<std::int32_t> &origenes, const std::vector<std::int32_t> &productos) {
    Previo previo{tabla, tablaLineas, {}, {}, {}, {}};
    for (const std::int32_t id : productos) {
        const QString donde = QStringLiteral(" WHERE IdProducto = ") + Numero(id);
        platform::db::Recordset combinaciones;
        combinaciones.open(QStringLiteral("SELECT IdCombinacion FROM ProductosCombinacionesCabecera") + donde,
                           conexion);
        std::vector<QString> consultas{QStringLiteral("SELECT ") + ColumnasProducto +
                                       QStringLiteral(" FROM Productos") + donde};
        for (; !combinaciones.EOF_(); combinaciones.moveNext())
            consultas.push_back(QStringLiteral("SELECT ") + ColumnasPrecio +
                                QStringLiteral(" FROM ProductosCombinacionesCabecera") + donde +
                                QStringLiteral(" AND IdCombinacion = ") +
                                NumeroONulo(combinaciones.value(QStringLiteral("IdCombinacion"))));
        for (const QString &consulta : consultas) {
            platform::db::Recordset rs;
            rs.open(consulta, conexion);
            if (rs.EOF_()) continue;
            std::vector<QVariant> valores;
            for (int i = 0; i < rs.fieldCount(); ++i) valores.push_back(rs.field(i).value());
            previo.filasProductos.emplace_back(consulta, std::move(valores));
        }
    }
    // A few statements for the whole run, not two per origin: a run of thousands of orders would
    // otherwise pay two round trips a voucher before writing any. Each reads a range of the run's
    // numbers in order, a short statement whatever the run's size, and passes over any number in it
    // that is not the run's. Each origin is kept once, in the run's order, where it is read: a long
    // run holds one copy of what it may have to put back.
    previo.origenes.resize(origenes.size());
    QHash<std::int32_t, std::size_t> lugar;  // of each origin in the run's order
    lugar.reserve(qsizetype(origenes.size()));
    for (std::size_t i = origenes.size(); i-- > 0;) lugar.insert(origenes[i], i);
    std::vector<std::int32_t> numeros = origenes;
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    std::vector<bool> leido(origenes.size(), false);
    for (std::size_t desde = 0; desde < numeros.size(); desde += OrigenesPorLectura) {
        const std::size_t hasta = std::min(numeros.size(), desde + OrigenesPorLectura);
        const QString en = QStringLiteral(" WHERE NroInterno >= ") + Numero(numeros[desde]) +
                           QStringLiteral(" AND NroInterno <= ") + Numero(numeros[hasta - 1]);
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT NroInterno, IdEstado, Siguiente FROM ") + tabla + en, conexion);
        // The columns by their place in the statement and the rows by theirs: no name looked up,
        // no field made current, at every row.
        for (long fila = 0, filas = rs.recordCount(); fila < filas; ++fila) {
            const auto o = lugar.constFind(platform::CLng(rs.valueAt(fila, 0)));
            if (o == lugar.constEnd()) continue;
            QVariant estado = rs.valueAt(fila, 1);
            QVariant siguiente = rs.valueAt(fila, 2);
            if (previo.estados.empty() || !Igual(previo.estados.back().first, estado) ||
                !Igual(previo.estados.back().second, siguiente))
                previo.estados.emplace_back(std::move(estado), std::move(siguiente));
            previo.origenes[*o] = OrigenPrevio{o.key(), std::uint32_t(previo.estados.size() - 1), 0, 0};
            leido[*o] = true;
        }
        if (tablaLineas.isEmpty()) continue;
        platform::db::Recordset lineas;
        lineas.open(QStringLiteral("SELECT NroInterno, ID, Entregado FROM ") + tablaLineas + en, conexion);
        // Each origin's lines together, in the order read, in the origins' order.
        struct Leida {
            std::size_t origen;
            std::int32_t id;
            QVariant entregado;
        };
        std::vector<Leida> leidas;
        const long filas = lineas.recordCount();
        leidas.reserve(std::size_t(std::max(filas, 0L)));
        for (long fila = 0; fila < filas; ++fila) {
            const auto o = lugar.constFind(platform::CLng(lineas.valueAt(fila, 0)));
            if (o == lugar.constEnd() || !leido[*o])
                continue;  // lines of a header that is gone or not the run's are not put back
            leidas.push_back({*o, platform::CLng(lineas.valueAt(fila, 1)), lineas.valueAt(fila, 2)});
        }
        // Lines come in key order, which is mostly the run's: then they are in place already.
        const auto antes = [](const Leida &a, const Leida &b) { return a.origen < b.origen; };
        if (!std::is_sorted(leidas.begin(), leidas.end(), antes))
            std::stable_sort(leidas.begin(), leidas.end(), antes);
        for (std::size_t l = 0; l < leidas.size(); ++l) {
            OrigenPrevio &o = previo.origenes[leidas[l].origen];
            if (l == 0 || leidas[l - 1].origen != leidas[l].origen) {
                previo.entregados.empezarOrigen();
                o.primerTramo = previo.entregados.tramos();
            }
            previo.entregados.agregar(leidas[l].id, leidas[l].entregado);
            o.tramos = previo.entregados.tramos() - o.primerTramo;
        }
    }
    // An origin that is gone is left out; one named twice is kept at its first place.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < origenes.size(); ++i) {
        if (!leido[i] || lugar.value(origenes[i]) != i) continue;
        if (kept != i) previo.origenes[kept] = previo.origenes[i];
        ++kept;
    }
    previo.origenes.resize(kept);
    previo.origenes.shrink_to_fit();
    return previo;
}

void EntregadosPrevios::agregar(std::int32_t id, const QVariant &entregado) {
    Clase clase = Otro;
    std::uint64_t valor = 0;
    if (entregado.isNull()) {
        clase = Nulo;
    } else if (entregado.userType() == QMetaType::Double) {
        clase = Real;
        valor = std::bit_cast<std::uint64_t>(entregado.toDouble());
    }
    if (m_unir && !m_tramos.empty()) {
        Tramo &t = m_tramos.back();
        const bool sigue = std::int64_t(t.primerId) + t.cuenta() == id && t.clase() == clase &&
                           t.cuenta() < kMaxCuenta &&
                           (clase == Nulo || (clase == Real && t.valor == valor) ||
                            (clase == Otro && Igual(m_otros[t.valor], entregado)));
        if (sigue) {
            ++t.cuentaYClase;
            return;
        }
    }
    if (clase == Otro) {
        valor = m_otros.size();
        m_otros.push_back(entregado);
    }
    m_tramos.push_back({valor, id, (std::uint32_t(clase) << kBitsCuenta) | 1u});
    m_unir = true;
}

void EntregadosPrevios::lineas(std::uint32_t desde, std::uint32_t cuantos,
                               std::vector<std::pair<std::int32_t, QVariant>> &destino) const {
    for (std::uint32_t i = desde; i < desde + cuantos; ++i) {
        const Tramo &t = m_tramos.at(i);
        QVariant valor;
        if (t.clase() == Real)
            valor = QVariant(std::bit_cast<double>(t.valor));
        else if (t.clase() == Otro)
            valor = m_otros[t.valor];
        for (std::uint32_t l = 0; l < t.cuenta(); ++l)
            destino.emplace_back(t.primerId + std::int32_t(l), valor);
    }
}

std::vector<std::pair<std::int32_t, QVariant>> Previo::lineas(const OrigenPrevio &origen) const {
    std::vector<std::pair<std::int32_t, QVariant>> v;
    entregados.lineas(origen.primerTramo, origen.tramos, v);
    return v;
}

void Deshacer(platform::db::Connection &conexion, const Previo &previo,
              const std::vector<std::int32_t> &generados, bool multiProposito) {
    TransaccionAnidada unidad(conexion);
    // The latest first, so that each series counter steps back one number at a time.
    for (std::size_t i = generados.size(); i-- > 1;)
        EliminarComprobante(conexion, generados[i], multiProposito);
    Restaurar(conexion, previo);
    unidad.confirmar();
}

}  // namespace DeshacerGeneracion

void Corrida::RecordarOrigenes() {
    auto &conexion = mMainTramvale::Sesion().ConexionPrincipal;
    if (!conexion) data::FaltaObjeto();
    const QString lineas = PreparacionCorrida::LineasEnPresupuestos(m_valores.cboTipoComp)
                               ? QStringLiteral("Presupuestos_Articulos")
                               : QString();
    // The products the run's lines sell.
    std::vector<std::int32_t> productos;
    const auto producto = [&](const QString &codigo) {
        if (const auto id = LineasDestino::ProductoDelCodigo(*conexion, codigo, m_valores.cboEmpresa))
            productos.push_back(*id);
    };
    // The loading's codes spare a pass over every line of the table while they tell the same.
    if (const auto cargados =
            m_codigosCargados ? GruposTramelo::CodigosDistintos(*m_codigosCargados) : std::nullopt) {
        for (const QString &codigo : *cargados) producto(codigo);
    } else {
        platform::db::Recordset codigos;
        codigos.open(QStringLiteral("SELECT DISTINCT CodProdPrincipal FROM Tramelo"), *m_trabajo);
        for (; !codigos.EOF_(); codigos.moveNext())
            producto(platform::CStr(codigos.value(QStringLiteral("CodProdPrincipal"))));
    }
    m_previo = std::make_unique<DeshacerGeneracion::Previo>(
        DeshacerGeneracion::Leer(*conexion, MarcasOrigen::SinAlias(m_estado.TablaOrigen), lineas,
                                 m_estado.NroInternosOrigen, productos));
}

void Corrida::DeshacerCorrida() {
    QString vacio;
    mMainTramvale::MostrarEnBarraEstado(1, vacio);
    mMainTramvale::MostrarEnBarraEstado(2, vacio);
    auto &conexion = mMainTramvale::Sesion().ConexionPrincipal;
    if (!conexion) data::FaltaObjeto();
    try {
        DeshacerGeneracion::Deshacer(*conexion, m_previo ? *m_previo : DeshacerGeneracion::Previo{},
                                     m_estado.NroInternosGenerados,
                                     m_comprobante && m_comprobante->MultiProposito);
    } catch (const platform::VbError &error) {
        // Nothing of the undo stays: the vouchers and the marked origins are as the cancel left them.
        platform::ErrorState::set(error);
        platform::Dialogs().messageBox(error.description(), platform::MsgStyle::Exclamation, QString());
    }
}
