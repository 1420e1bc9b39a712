// What the grid's rows leave in the dispatch tables: the exits of a voucher, the check of short
// dispatches and the details of a dispatch entry.
#include "common/ConsultasComunes.h"
#include "common/basVornCommonDecimales.h"
#include "data/ConexionPrincipal.h"
#include "data/basMySQL.h"
#include "data/clsLog.h"
#include "data/clsObjetoDB.h"
#include "dispatches/clsDespachos.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <algorithm>
#include <iterator>

using consultas::numero;
using platform::Currency;

namespace {

// VB's "Automation error", for a failure that came without a number of its own.
constexpr long ErrorDeAutomatizacion = 440;

const char *const SalidaIncompleta = "No se pudo completar la salida de despacho ";

// Runs a statement that must change exactly `filas` rows; what it changed.
long ejecutarFilas(QString sql, long filas, const QString &fallo) {
    const long cambiadas = data::ConexionPrincipalAbierta().execute(
        basMySQL::ConvertirSQL(sql, mMainTramvale::Sesion().TipoBase));
    if (fallo.isEmpty() || cambiadas == filas) return cambiadas;
    throw platform::VbError(ErrorDeAutomatizacion, fallo);
}

struct Salida {
    const RenglonGrillaDespachos &renglon;
    std::int32_t IdDespachos;
    Currency cantidad;
};

// The exit's columns and values, as both forms of writing it name them.
std::vector<std::pair<QString, QString>> columnasSalida(const Salida &s, const QString &fecha,
                                                        std::int32_t NroInternoFactura) {
    const RenglonGrillaDespachos &r = s.renglon;
    return {{QStringLiteral("OnEdit"), QStringLiteral("'S'")},
            {QStringLiteral("IdDespachos"), numero(s.IdDespachos)},
            {QStringLiteral("FechaEntrada"), fecha},
            {QStringLiteral("NumeroDespacho"), platform::db::SqlQuote::text(r.Numero)},
            {QStringLiteral("IdProducto"), numero(r.IdProducto)},
            {QStringLiteral("IdCombinacion"), numero(r.IdCombinacion)},
            {QStringLiteral("IdFacturaSalida"), numero(NroInternoFactura)},
            {QStringLiteral("FechaSalida"), fecha},
            {QStringLiteral("Cantidad"), consultas::importeSql(s.cantidad)}};
}

// Exits one statement takes; a longer voucher goes in several.
constexpr std::size_t SalidasPorSentencia = 200;

// The exits' column names and one parenthesised row of values per exit, in the grid's order.
std::pair<QStringList, QStringList> filasSalidas(const std::vector<Salida> &salidas, const QString &fecha,
                                                 std::int32_t NroInternoFactura) {
    QStringList nombres;
    QStringList filas;
    for (const Salida &s : salidas) {
        QStringList valores;
        for (const auto &[nombre, valor] : columnasSalida(s, fecha, NroInternoFactura)) {
            if (filas.isEmpty()) nombres << nombre;
            valores << valor;
        }
        filas << valores.join(QStringLiteral(", "));
    }
    return {nombres, filas};
}

// On a server the rows are inserted whole, in order, and the server gives their ids, since the
// highest id read inside the voucher's transaction is that of its snapshot, which other copies'
// exits have long passed.
void grabarEnServidor(const std::vector<Salida> &salidas, const QString &fecha,
                      std::int32_t NroInternoFactura) {
    const auto [nombres, filas] = filasSalidas(salidas, fecha, NroInternoFactura);
    ejecutarFilas(QStringLiteral("INSERT INTO DespachosSalidas (") + nombres.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + filas.join(QStringLiteral("), (")) + QStringLiteral(")"),
                  static_cast<long>(salidas.size()), QString::fromUtf8(SalidaIncompleta).trimmed());
}

// On a Jet file the exits are inserted whole, together, under the highest id plus one (the file's
// write lock keeps copies apart), retried under a fresh id on a duplicate key.
void grabarEnArchivo(const std::vector<Salida> &salidas, const QString &fecha,
                     std::int32_t NroInternoFactura) {
    const auto [nombres, filas] = filasSalidas(salidas, fecha, NroInternoFactura);
    if (ObjetoDB().CrearDespachoSalidas(nombres.join(QStringLiteral(",")), filas) != 0) return;
    if (!platform::ErrorState::isSet())
        platform::ErrorState::set(ErrorDeAutomatizacion, QString::fromUtf8(SalidaIncompleta));
    throw platform::VbError(platform::ErrorState::number(), platform::ErrorState::description());
}

void registrarFallo(const QDateTime &Fecha, std::int32_t NroInternoFactura, bool EsUnaEntrada,
                    std::int32_t IdDespachoEncabezado, std::int32_t IdDespachoAFiltrar) {
    const QString descripcion = platform::ErrorState::description();
    if (clsLog *log = mMainTramvale::Sesion().LogActividad)
        log->AddLog(AccionLog::Error,
                    descripcion + QStringLiteral(" / Fecha:") + platform::CStr(QVariant(Fecha)) +
                        QStringLiteral(" / NroInternoFactura=") + QString::number(NroInternoFactura) +
                        QStringLiteral(" / EsUnaEntrada=") + platform::CStr(QVariant(EsUnaEntrada)) +
                        QStringLiteral(" / ") + QString::number(IdDespachoEncabezado) +
                        QStringLiteral(" / IdDespachoAFiltrar=") + QString::number(IdDespachoAFiltrar));
    mMainTramvale::MsgBoxTraducido(descripcion, platform::MsgStyle::Exclamation);
}

}  // namespace

bool clsDespachos::CrearDespachoSalida(const QDateTime &Fecha, std::int32_t NroInternoFactura,
                                       bool EsUnaEntrada, std::int32_t IdDespachoEncabezado,
                                       std::int32_t IdDespachoAFiltrar, std::int32_t IdProducto,
                                       const QString &strInstancia) {
    m_salidasLeidas.clear();  // the exits read ahead no longer hold
    platform::ErrorState::clear();
    try {
        // Each row once, by the output voucher that wrote it as a line.
        const auto tomada = [&](const RenglonGrillaDespachos &r) {
            return r.EnFactura == NroInternoFactura &&
                   (IdDespachoAFiltrar == -1 || r.IdDespacho == IdDespachoAFiltrar) &&
                   (IdProducto == -1 || r.IdProducto == IdProducto);
        };
        GrillaDespachos grilla = Grilla(strInstancia);
        std::vector<RenglonGrillaDespachos> renglones;
        // The rows this object marked are as the table holds them; an unmarked row is Null there.
        if (const auto *filas = FilasConocidas(grilla.Tabla()); filas && NroInternoFactura != 0) {
            std::copy_if(filas->begin(), filas->end(), std::back_inserter(renglones), tomada);
        } else {
            QString condicion = QStringLiteral("EnFactura = ") + numero(NroInternoFactura);
            if (IdDespachoAFiltrar != -1)
                condicion += QStringLiteral(" AND IdDespacho = ") + numero(IdDespachoAFiltrar);
            if (IdProducto != -1) condicion += QStringLiteral(" AND IdProducto = ") + numero(IdProducto);
            renglones = grilla.Renglones(condicion);
        }
        const QString fecha = consultas::fechaSql(Fecha);
        std::vector<Salida> salidas;
        for (const RenglonGrillaDespachos &r : renglones) {
            salidas.push_back({r, IdDespachoEncabezado == -1 ? r.IdDespacho : IdDespachoEncabezado,
                               EsUnaEntrada ? -r.Cant : r.Cant});
            if (salidas.size() < SalidasPorSentencia && &r != &renglones.back()) continue;
            if (mMainTramvale::Sesion().EsMySQL())
                grabarEnServidor(salidas, fecha, NroInternoFactura);
            else
                grabarEnArchivo(salidas, fecha, NroInternoFactura);
            salidas.clear();
        }
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    if (!platform::ErrorState::isSet()) return true;
    registrarFallo(Fecha, NroInternoFactura, EsUnaEntrada, IdDespachoEncabezado, IdDespachoAFiltrar);
    return false;
}

bool clsDespachos::VerificarStockDespachos(std::int32_t, const QString &strInstancia) {
    struct Grupo {
        std::int32_t IdDespacho, IdProducto, IdCombinacion;
        QString CodigoProducto;
        Currency Cantidad;
    };
    std::vector<Grupo> grupos;
    try {
        GrillaDespachos grilla = Grilla(strInstancia);
        platform::db::Recordset rs;
        rs.open(
            QStringLiteral("SELECT IdDespacho, IdProducto, IdCombinacion, CodigoProducto, Sum(Cant) AS Total "
                           "FROM ") +
                grilla.Tabla() +
                QStringLiteral(" GROUP BY IdDespacho, IdProducto, IdCombinacion, CodigoProducto"),
            ConexionTemporal());
        const auto id = [&rs](int columna) {
            return static_cast<std::int32_t>(
                consultas::enteroDe(rs.field(columna).value(), QStringLiteral("0")));
        };
        for (; !rs.EOF_(); rs.moveNext())
            grupos.push_back({id(0), id(1), id(2),
                              rs.field(3).value().isNull() ? QString() : rs.field(3).value().toString(),
                              consultas::monedaDe(rs.field(4).value(), QStringLiteral("0"))});
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // a grid that cannot be read holds nothing short
    }
    platform::serveEvents();
    bool suficiente = true;
    for (const Grupo &g : grupos) {
        try {
            // Run after the exits are recorded, the stock already counts them.
            if (StockDespacho(g.IdProducto, g.IdCombinacion, QString(), g.IdDespacho) >= Currency(0))
                continue;
            suficiente = false;
            mMainTramvale::MsgBoxTraducido(
                QStringLiteral("El despacho: ") + ObtenerNumeroDespacho(g.IdDespacho) +
                    QStringLiteral(" no tiene suficiente stock para el producto: ") + g.CodigoProducto,
                platform::MsgStyle::Exclamation);
        } catch (const platform::VbError &) {
            platform::ErrorState::clear();
        }
    }
    return suficiente;
}

void clsDespachos::CrearDespachoDetalles(std::int32_t IdDespachoEncabezado, bool AgregarCantidadesEnCero,
                                         const QString &strInstancia) {
    const std::int16_t moneda = mMainTramvale::Sesion().MonedaCorrienteActual;
    try {
        // A detail that cannot be inserted is shown by the insert itself; the others stay.
        for (const RenglonGrillaDespachos &r : Grilla(strInstancia).Renglones(QString()))
            ObjetoDB().CrearDespachoDetalle(IdDespachoEncabezado > 0 ? IdDespachoEncabezado : r.IdDespacho,
                                            r.IdProducto, r.IdCombinacion, Currency(), moneda, Currency(),
                                            moneda, AgregarCantidadesEnCero ? Currency() : r.Cant, r.Origen);
    } catch (const platform::VbError &e) {
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
    }
}

Currency clsDespachos::PrecioConIVA(double precio, double alicuota, bool ivaIncluido, const QString &letra) {
    // A, M and E keep VAT apart from the price; an empty letter is found in any text.
    if (ivaIncluido || QStringLiteral("AME").contains(letra.toUpper())) return Currency::fromDouble(precio);
    return platform::Round(Currency::fromDouble(precio + precio * alicuota / 100),
                           basVornCommon::DecimalesPrecio());
}
