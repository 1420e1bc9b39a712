// The allocation of a sold quantity over the dispatches that still hold stock, oldest first.
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonDecimales.h"
#include "common/basVornCommonImpuestos.h"
#include "dispatches/clsDespachos.h"
#include "dispatches/clsDespachosCandidatos.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QThread>
#include <algorithm>
#include <climits>
#include <set>
#include <vector>

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

// The temporary database may be held a moment by another copy's copy or a virus scanner.
constexpr int IntentosAbrirTemporal = 10;
constexpr unsigned long EsperaEntreIntentosMs = 100;
// The exits read ahead go in one part per product and dispatch; past this many products, or
// parts, one pass over all the products' exits costs less (and SQLite takes 500 parts at most).
constexpr std::size_t MaximoDeProductosPorLectura = 50;
constexpr std::size_t MaximoDePartesPorLectura = 250;
// Descripcion of the grid and Detalle of the voucher lines.
constexpr qsizetype LargoDescripcion = 255;

const QChar CR(13);

using Candidato = clsDespachos::CandidatoDespacho;

void cederEventos() {
    platform::serveEvents();
}

int decimalesCantidad() {
    return std::clamp<int>(basVornCommon::DecimalesCantidad(), 0, 4);
}

// Down to the quantity decimals, so a dispatch never gives more than it holds.
Currency truncarCantidad(Currency valor, int decimales) {
    std::int64_t unidad = 1;
    for (int i = decimales; i < 4; ++i) unidad *= 10;
    return Currency::fromRaw(valor.raw() - valor.raw() % unidad);
}

// The product code and the sales VAT rate of the rows: a failure leaves them empty.
QString codigoProducto(std::int32_t IdProducto) {
    try {
        Consulta consulta(QStringLiteral("SELECT Numero FROM Productos WHERE IdProducto = ") +
                          numero(IdProducto));
        if (consulta.vacia()) return {};
        return basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("Numero")), QString());
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return {};
    }
}

// The rate as the grid keeps it: a number, or Null for none.
QVariant comoAlicuota(const QVariant &alicuota) {
    const QString texto = alicuota.isValid() ? alicuota.toString() : QString();
    return texto.isEmpty() ? QVariant() : QVariant(platform::CDbl(texto));
}

QVariant alicuotaProducto(const QString &codigo, std::int32_t IdProducto, std::int32_t IdCombinacion) {
    try {
        return comoAlicuota(basVornCommon::AlicuotaIVAProducto(codigo, IdProducto, IdCombinacion));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return {};
    }
}

using Producto = std::pair<std::int32_t, std::int32_t>;

// A whole number of a read, as enteroDe reads it; the usual integer cell without its text round.
std::int32_t entero(const QVariant &valor, const char *siNulo) {
    if (!valor.isNull()) {
        if (valor.typeId() == QMetaType::Int) return valor.toInt();
        if (valor.typeId() == QMetaType::LongLong) {
            const qlonglong v = valor.toLongLong();
            if (v >= INT_MIN && v <= INT_MAX) return static_cast<std::int32_t>(v);
        }
    }
    return consultas::enteroDe(valor, QString::fromLatin1(siNulo));
}

QString listaDe(const std::set<std::int32_t> &valores) {
    QStringList lista;
    for (std::int32_t v : valores) lista << numero(v);
    return lista.join(QLatin1Char(','));
}

std::set<std::int32_t> idsDe(const std::vector<Producto> &productos) {
    std::set<std::int32_t> ids;
    for (const Producto &p : productos) ids.insert(p.first);
    return ids;
}

QString listaDeProductos(const std::vector<Producto> &productos) {
    return listaDe(idsDe(productos));
}

// The origin name most labels ask for, with the dispatches: the one of the product's rows (a header's
// origin, used without one, is read when asked).
const QString NombresDeOrigen = QStringLiteral(
    " LEFT JOIN xEstados xp ON xp.Tabla = 'Despachos_Origen' AND xp.Estado = d.OrigenProducto");

// The name the join gave for the code `origen` (`estado` its key, Null without a row); a code
// without a row is known to have none only when it is a whole number, as the join compared it.
void nombreLeido(std::map<long, std::optional<QString>> &nombres, const QVariant &origen,
                 const QVariant &estado, const QVariant &valor) {
    if (!estado.isNull()) {
        const auto [nombre, nuevo] = nombres.try_emplace(entero(estado, "0"));
        if (nuevo) nombre->second = basFuncionesCompartidas::NullDefault(valor, QString());
        return;
    }
    if (origen.typeId() == QMetaType::Int || origen.typeId() == QMetaType::LongLong)
        nombres.try_emplace(origen.toLongLong(), std::nullopt);
}

// The origin every detail row of one dispatch and product shares, over all its combinations: Null
// when all are Null, nothing when any two differ (a Null and a code differ too).
class OrigenComun {
public:
    void sumar(const QVariant &origen) {
        const QVariant valor = origen.isNull() ? QVariant() : origen;
        if (!m_visto) {
            m_visto = true;
            m_valor = valor;
        } else if (valor.isNull() != m_valor.isNull() || (!valor.isNull() && valor != m_valor)) {
            m_distintos = true;
        }
    }
    // Nothing when the rows differ: the label then reads the row as it always did.
    std::optional<QVariant> valor() const {
        if (m_distintos) return std::nullopt;
        return m_valor;
    }

private:
    QVariant m_valor;
    bool m_visto = false;
    bool m_distintos = false;
};

using SalidasPorProducto = std::map<Producto, std::map<std::int32_t, Currency>>;

// The dispatches of the current company and branch that received each product, per combination
// one candidate per dispatch, oldest first; the products in one read, which also gives what the
// labels of those dispatches need. One row per detail row, summed here: grouping them in the query
// cost a temporary table and a sort of the groups on every save.
DespachosPorProducto leerDespachos(const std::set<std::int32_t> &productos, bool conEtiquetas) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    // The date only orders the rows: it is not read.
    Consulta consulta(
        QStringLiteral("SELECT e.IdDespacho, e.Numero, e.Origen, d.Cantidad, d.IdProducto, d.IdCombinacion, "
                       "d.OrigenProducto") +
        (conEtiquetas ? QStringLiteral(", xp.Estado, xp.Valor") : QString()) +
        QStringLiteral(
            " FROM DespachosDetalle d INNER JOIN DespachosEncabezado e ON d.IdDespachoEncabezado = "
            "e.IdDespacho") +
        (conEtiquetas ? NombresDeOrigen : QString()) + QStringLiteral(" WHERE d.IdProducto IN (") +
        listaDe(productos) + QStringLiteral(") AND e.Empresa = ") + numero(sesion.EmpresaActual) +
        QStringLiteral(" AND e.Sucursal = ") + numero(sesion.SucursalActual) +
        QStringLiteral(" ORDER BY e.Fecha, e.IdDespacho"));
    std::map<std::int32_t, DespachosDeProducto> leidos;
    std::map<Producto, OrigenComun> origenes;  // by dispatch and product
    std::map<std::int32_t, std::pair<QString, QVariant>> encabezados;
    for (std::int32_t p : productos) leidos[p];
    const int columnas = conEtiquetas ? 9 : 7;
    std::vector<QVariant> fila(columnas);
    for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext()) {
        for (int i = 0; i < columnas; ++i) fila[i] = rs.field(i).value();
        const std::int32_t IdDespacho = entero(fila[0], "0");
        const std::int32_t IdProducto = entero(fila[4], "0");
        // The list names whole numbers: a row of another product is none it names.
        const auto leido = leidos.find(IdProducto);
        if (leido == leidos.end()) continue;
        DespachosDeProducto &despachos = leido->second;
        if (conEtiquetas) {
            // A dispatch's header is the same on every row: worked out once per read.
            if (!despachos.encabezados.count(IdDespacho)) {
                auto [encabezado, nuevo] = encabezados.try_emplace(IdDespacho);
                if (nuevo)
                    encabezado->second = {basFuncionesCompartidas::NullDefault(fila[1], QString()), fila[2]};
                despachos.encabezados.emplace(IdDespacho, encabezado->second);
            }
            origenes[{IdDespacho, IdProducto}].sumar(fila[6]);
            nombreLeido(despachos.nombres, fila[6], fila[7], fila[8]);
        }
        // A dispatch's rows come together, so its candidate is the last one of the list.
        std::vector<Candidato> &deProducto = despachos.candidatos[entero(fila[5], "0")];
        if (deProducto.empty() || deProducto.back().IdDespacho != IdDespacho) {
            Candidato c;
            c.IdDespacho = IdDespacho;
            c.Numero = fila[1].isNull() ? QString() : fila[1].toString();
            c.Origen = entero(fila[2], "-1");
            deProducto.push_back(c);
        }
        if (!fila[3].isNull()) deProducto.back().Entrada += consultas::monedaDe(fila[3], QStringLiteral("0"));
    }
    for (const auto &[clave, origen] : origenes)
        if (const auto comun = origen.valor()) leidos[clave.second].origenes[clave] = *comun;
    DespachosPorProducto compartidos;
    for (auto &[p, despachos] : leidos)
        compartidos.emplace(p, std::make_shared<DespachosDeProducto>(std::move(despachos)));
    return compartidos;
}

// The product's candidates of the read, none when the read found none; taken out of a read the
// memory does not hold.
std::vector<Candidato> candidatosDe(const DespachosPorProducto &leidos, const Producto &p) {
    const auto despachos = leidos.find(p.first);
    if (despachos == leidos.end()) return {};
    const auto lista = despachos->second->candidatos.find(p.second);
    if (lista == despachos->second->candidatos.end()) return {};
    if (despachos->second.use_count() == 1) return std::move(lista->second);
    return lista->second;
}

// The grid's rate of an Alicuota read from the product's row, as alicuotaProducto gives it.
QVariant alicuotaLeida(const QVariant &alicuota) {
    try {
        return comoAlicuota(basFuncionesCompartidas::NullDefault(alicuota, QStringLiteral("21")));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // a rate that is not a number is none
        return {};
    }
}

// The sales VAT rate of each product and combination, as alicuotaProducto gives it; those the
// read does not name have none.
std::map<Producto, QVariant> alicuotas(const std::vector<Producto> &productos) {
    Consulta consulta(QStringLiteral("SELECT p.IdProducto, pcc.IdCombinacion, i.Alicuota FROM Productos p, "
                                     "ProductosCombinacionesCabecera pcc, Impuestos i WHERE p.IdProducto = "
                                     "pcc.IdProducto AND pcc.IVAVENTAS = i.Numero AND p.IdProducto IN (") +
                      listaDeProductos(productos) + QStringLiteral(") AND p.Empresa=") +
                      numero(mMainTramvale::Sesion().EmpresaActual));
    std::map<Producto, QVariant> leidas;
    for (const Producto &p : productos) leidas[p];
    std::set<Producto> vistas;
    for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext()) {
        const Producto p{entero(rs.field(0).value(), "0"), entero(rs.field(1).value(), "0")};
        // The first row of each, as the read of one product takes it.
        if (!leidas.count(p) || !vistas.insert(p).second) continue;
        leidas[p] = alicuotaLeida(rs.field(2).value());
    }
    return leidas;
}

// What left (or came back to) each dispatch of each product, with its sign; in one read. Given
// `despachos`, of those dispatches of each product alone: one part per product and dispatch, each
// naming its product, combination and dispatch, keeps the read on the exits' covering index (lists
// of all of them at once made the planner take the index by dispatch, with a lookup of every row)
// and needs no grouping: a sum without GROUP BY is one row, Null for a dispatch without exits.
SalidasPorProducto salidasPorDespacho(const std::vector<Producto> &productos,
                                      const std::map<Producto, std::set<std::int32_t>> *despachos = nullptr) {
    QStringList partes;
    if (despachos) {
        for (const auto &[p, suyos] : *despachos) {
            const QString producto = numero(p.first), combinacion = numero(p.second);
            for (std::int32_t d : suyos) {
                // The part's own numbers as its columns: nothing more to work out per row.
                const QString despacho = numero(d);
                partes << QStringLiteral("SELECT ") + producto + QStringLiteral(" AS IdProducto, ") +
                              combinacion + QStringLiteral(" AS IdCombinacion, ") + despacho +
                              QStringLiteral(
                                  " AS IdDespachos, Sum(Cantidad) AS Suma FROM DespachosSalidas WHERE "
                                  "IdProducto = ") +
                              producto + QStringLiteral(" AND IdCombinacion = ") + combinacion +
                              QStringLiteral(" AND IdDespachos = ") + despacho;
            }
        }
    } else {
        partes << QStringLiteral(
                      "SELECT IdProducto, IdCombinacion, IdDespachos, Sum(Cantidad) AS Suma FROM "
                      "DespachosSalidas WHERE IdProducto IN (") +
                      listaDeProductos(productos) +
                      QStringLiteral(") GROUP BY IdProducto, IdCombinacion, IdDespachos");
    }
    SalidasPorProducto salidas;
    for (const Producto &p : productos) salidas[p];
    if (partes.isEmpty()) return salidas;  // no dispatch to read
    Consulta consulta(partes.join(QStringLiteral(" UNION ALL ")));
    for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext()) {
        const QVariant suma = rs.field(3).value();
        if (suma.isNull()) continue;  // no exits: the dispatch gave nothing
        const auto producto =
            salidas.find({entero(rs.field(0).value(), "0"), entero(rs.field(1).value(), "0")});
        if (producto != salidas.end())
            producto->second[entero(rs.field(2).value(), "0")] =
                consultas::monedaDe(suma, QStringLiteral("0"));
    }
    return salidas;
}

// How many dispatches of the products read in part.
std::size_t partesDe(const std::map<Producto, std::set<std::int32_t>> &despachos) {
    std::size_t partes = 0;
    for (const auto &[p, suyos] : despachos) partes += suyos.size();
    return partes;
}

// The oldest dispatches of each product whose entries cover what the save takes of it: a product's
// exits sit mostly on dispatches its lines will not reach.
std::map<Producto, std::set<std::int32_t>> despachosQueCubren(
    const std::vector<Producto> &productos, const std::map<Producto, Currency> &cantidades,
    const std::map<Producto, std::vector<Candidato>> &candidatosLeidos) {
    std::map<Producto, std::set<std::int32_t>> despachos;
    for (const Producto &p : productos) {
        std::set<std::int32_t> &suyos = despachos[p];
        const auto cantidad = cantidades.find(p);
        const Currency pedida = cantidad == cantidades.end() ? Currency(0) : cantidad->second;
        const auto lista = candidatosLeidos.find(p);
        if (lista == candidatosLeidos.end()) continue;
        Currency cubierta;
        for (const Candidato &c : lista->second) {
            suyos.insert(c.IdDespacho);
            cubierta += c.Entrada;
            if (cubierta >= pedida && cubierta > Currency(0)) break;
        }
    }
    return despachos;
}

// The line's description with the dispatch label; the description gives way when the whole
// would not fit the column.
QString descripcionConEtiqueta(const QString &descripcion, const QString &etiqueta, const QString &cierre) {
    const QString sufijo = QStringLiteral(" [") + etiqueta + cierre;
    return descripcion.left(std::max<qsizetype>(0, LargoDescripcion - sufijo.size())) + sufijo;
}

QString preguntaSinStock(const QString &codigo, const QString &descripcion) {
    return QStringLiteral("El Productos codigo: ") + codigo + QStringLiteral(" - ") + descripcion + CR +
           QStringLiteral("NO tiene stock en los despachos") + CR +
           QString::fromUtf8(" Si CONTINUA, el producto NO se agregará al documento") + CR +
           QStringLiteral("Pulse CANCELAR para corregir el stock y empezar de nuevo");
}

}  // namespace

bool clsDespachos::AbrirTemporalConReintentos() {
    for (int intento = 1;; ++intento) {
        try {
            ConexionTemporal();
            return true;
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            if (intento == IntentosAbrirTemporal) return false;
            cederEventos();
            QThread::msleep(EsperaEntreIntentosMs);
        }
    }
}

void clsDespachos::ComenzarCargaGrilla() {
    if (m_cargaAbierta) return;
    try {
        ConexionTemporal().beginTrans();
        m_cargaAbierta = true;
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

bool clsDespachos::TerminarCargaGrilla() {
    if (!m_cargaAbierta) return true;
    m_cargaAbierta = false;
    try {
        ConexionTemporal().commitTrans();
        return true;
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        OlvidarFilas();  // the rows of the pass are gone with it
        try {
            ConexionTemporal().rollbackTrans();
        } catch (const platform::VbError &) {
            // Already ended by the failure.
        }
        return false;
    }
}

void clsDespachos::LeerExistencias(const std::vector<std::pair<std::int32_t, std::int32_t>> &productos,
                                   const std::map<Producto, Currency> &cantidades) {
    std::vector<Producto> nuevos;
    for (const Producto &p : productos)
        if (!m_candidatos.count(p) && std::find(nuevos.begin(), nuevos.end(), p) == nuevos.end())
            nuevos.push_back(p);
    if (!nuevos.empty()) {
        const DespachosPorProducto leidos = clsDespachosCandidatos::Leer(idsDe(nuevos), true, leerDespachos);
        for (const Producto &p : nuevos) m_candidatos[p] = candidatosDe(leidos, p);
        // What the object knows already stays, as a read gives the same.
        for (const auto &[IdProducto, despachos] : leidos) {
            // A read the memory does not hold gives its nodes up.
            if (despachos.use_count() == 1) {
                m_encabezados.merge(despachos->encabezados);
                m_origenesProducto.merge(despachos->origenes);
                m_nombresOrigen.merge(despachos->nombres);
                continue;
            }
            m_encabezados.insert(despachos->encabezados.begin(), despachos->encabezados.end());
            m_origenesProducto.insert(despachos->origenes.begin(), despachos->origenes.end());
            m_nombresOrigen.insert(despachos->nombres.begin(), despachos->nombres.end());
        }
    }
    m_despachosConSalidas.clear();
    if (cantidades.empty()) {
        m_salidasLeidas = salidasPorDespacho(productos);
    } else {
        const auto despachos = despachosQueCubren(productos, cantidades, m_candidatos);
        if (despachos.size() > MaximoDeProductosPorLectura ||
            partesDe(despachos) > MaximoDePartesPorLectura) {
            m_salidasLeidas = salidasPorDespacho(productos);  // one pass over them all costs less
        } else {
            m_salidasLeidas = salidasPorDespacho(productos, &despachos);
            m_despachosConSalidas = despachos;
        }
    }
    // The codes come with the dispatch flags, and mostly the rates too; without them each line
    // reads its own.
    std::vector<Producto> sinDatos;
    for (const Producto &p : nuevos) {
        if (m_datosProducto.count(p) || p.first == 0 || !m_codigosProducto.count(p.first)) continue;
        if (!m_alicuotasConProductos.count(p.first)) {
            sinDatos.push_back(p);
            continue;
        }
        const auto alicuota = m_alicuotasLeidas.find(p);
        m_datosProducto[p] = {m_codigosProducto[p.first], alicuota == m_alicuotasLeidas.end()
                                                              ? QVariant()
                                                              : alicuotaLeida(alicuota->second)};
    }
    if (sinDatos.empty()) return;
    try {
        for (const auto &[p, alicuota] : alicuotas(sinDatos))
            m_datosProducto[p] = {m_codigosProducto[p.first], alicuota};
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

bool clsDespachos::CargarProductoAGrillaPEPS(
    std::int32_t, std::int32_t IdProducto, std::int32_t IdCombinacion, Currency curCant,
    const QString &Descripcion, Currency PRECIO, Currency BON, bool, const QString &, const QString &Unidad,
    const QString &Unidad_1, Currency Comision, const QString &IVAVentas, const QString &GNEVENTAS,
    Currency Importe, const QString &strInstancia, const QString &IVACompras, const QString &GNECompras) {
    // The save stops at the first Cancel: no further question for its remaining lines.
    if (m_blnCancelarSinStock) return false;
    if (!AbrirTemporalConReintentos()) return false;
    platform::ErrorState::clear();

    RenglonGrillaDespachos renglon;
    // What a save's lines share is read once per object.
    const auto producto = std::make_pair(IdProducto, IdCombinacion);
    if (!m_datosProducto.count(producto)) {
        const auto leido = m_codigosProducto.find(IdProducto);
        const QString codigo = leido != m_codigosProducto.end() ? leido->second : codigoProducto(IdProducto);
        m_datosProducto[producto] = {codigo, alicuotaProducto(codigo, IdProducto, IdCombinacion)};
    }
    renglon.CodigoProducto = m_datosProducto[producto].first;
    renglon.AlicIva = m_datosProducto[producto].second;
    renglon.Precio = PRECIO;
    renglon.Bon = BON;
    renglon.IdProducto = IdProducto;
    renglon.IdCombinacion = IdCombinacion;
    renglon.Unidad = Unidad;
    renglon.Unidad_1 = Unidad_1;
    renglon.Comision = Comision;
    renglon.IVAVentas = IVAVentas;
    renglon.GNEVENTAS = GNEVENTAS;
    renglon.IVACompras = IVACompras;
    renglon.GNECompras = GNECompras;
    renglon.Importe = Importe;

    const int decimales = decimalesCantidad();
    Currency pendiente = platform::roundHalfAwayFromZero(curCant, decimales);
    try {
        GrillaDespachos grilla = Grilla(strInstancia);
        if (!m_candidatos.count(producto))
            m_candidatos[producto] =
                candidatosDe(clsDespachosCandidatos::Leer({IdProducto}, false, leerDespachos), producto);
        const std::vector<Candidato> &lista = m_candidatos[producto];
        std::map<std::int32_t, Currency> salidas;
        const std::set<std::int32_t> *conSalidas = nullptr;
        if (const auto leidas = m_salidasLeidas.find(producto); leidas != m_salidasLeidas.end()) {
            salidas = leidas->second;
            if (const auto parte = m_despachosConSalidas.find(producto); parte != m_despachosConSalidas.end())
                conSalidas = &parte->second;
        } else {
            salidas = salidasPorDespacho({producto})[producto];
        }
        std::map<std::int32_t, Currency> enGrilla;
        if (const auto *filas = FilasConocidas(grilla.Tabla())) {
            for (const RenglonGrillaDespachos &r : *filas)
                if (r.IdProducto == IdProducto && r.IdCombinacion == IdCombinacion)
                    enGrilla[r.IdDespacho] += r.Cant;
        } else {
            enGrilla = grilla.CantidadPorDespacho(IdProducto, IdCombinacion);
        }
        const auto agregar = [&](const Candidato &c, Currency cantidad, const char *cierre) {
            const auto clave = std::make_pair(c.IdDespacho, IdProducto);
            if (!m_etiquetas.count(clave)) m_etiquetas[clave] = TextoDespacho(c.IdDespacho, IdProducto);
            renglon.Descripcion =
                descripcionConEtiqueta(Descripcion, m_etiquetas[clave], QLatin1String(cierre));
            renglon.Cant = cantidad;
            renglon.IdDespacho = c.IdDespacho;
            renglon.Numero = c.Numero;
            renglon.Origen = c.Origen;
            AgregarAGrilla(grilla, renglon, true);
        };
        for (const Candidato &c : lista) {
            if (conSalidas && !conSalidas->count(c.IdDespacho)) {
                // Past the dispatches read ahead: a dispatch is never taken without its exits. The
                // other products read in part come in the same read: where the oldest dispatches
                // are used up, as in a shop they mostly are, their lines go past them too.
                std::vector<Producto> enParte;
                for (const auto &[p, suyos] : m_despachosConSalidas) enParte.push_back(p);
                for (auto &[p, suyas] : salidasPorDespacho(enParte)) m_salidasLeidas[p] = std::move(suyas);
                m_despachosConSalidas.clear();
                salidas = m_salidasLeidas[producto];
                conSalidas = nullptr;
            }
            const Currency disponible = c.Entrada - salidas[c.IdDespacho] - enGrilla[c.IdDespacho];
            if (disponible <= Currency(0)) continue;
            if (disponible >= pendiente) {
                agregar(c, pendiente, "] ");
                cederEventos();
                cederEventos();
                return true;
            }
            const Currency parcial = truncarCantidad(disponible, decimales);
            if (parcial <= Currency(0)) continue;
            agregar(c, parcial, "]");
            pendiente -= parcial;
        }
    } catch (const platform::VbError &e) {
        // Without the stock or the grid the line cannot be allocated; the caller reads why.
        OlvidarFilas();
        platform::ErrorState::set(e);
        return false;
    }
    if (pendiente <= Currency(0)) return true;
    const bool enCarga = m_cargaAbierta;
    if (enCarga && !TerminarCargaGrilla()) return false;
    const int respuesta = mMainTramvale::MsgBoxTraducido(
        preguntaSinStock(renglon.CodigoProducto, Descripcion),
        platform::MsgStyle::RetryCancel | platform::MsgStyle::Question, QString());
    if (respuesta == platform::MsgAnswer::Cancel)
        m_blnCancelarSinStock = true;
    else if (enCarga)
        ComenzarCargaGrilla();
    return false;
}
