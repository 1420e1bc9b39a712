/*
 * Writes sale prices and spreads them. AsignarPrecio settles the price, logs a change, writes the
 * row and the figures kept beside it, and then lets ActualizarPrecios compute the lists that
 * follow from the rules in ActualizarPreciosVenta. ActualizarPreciosDeVenta is the entry after a
 * cost change: it stores the cost and calls AsignarPrecio for the lists with a margin. Both price
 * writers first read the stored price, which decides between INSERT and UPDATE and whether the row
 * is stamped. No transaction is opened here, so a caller that needs all or nothing must hold one.
 */
#include "products/clsPreciosVenta.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonCotizacion.h"
#include "common/basVornCommonListaPrecios.h"
#include "common/mMainTramvaleInterfaz.h"
#include "common/mMainTramvaleProveedores.h"
#include "controls/frmMess.h"
#include "data/basFuncionesCompartidasValores.h"
#include "data/clsObjetoDB.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "products/PorcentajeDe.h"
#include "products/clsListasPrecios.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QSysInfo>

using consultas::importeSql;
using consultas::numero;
using platform::Currency;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

// List, product and combination together name the price row; the read and the UPDATE share this
// clause so that both address the same one.
QString condicion(std::int32_t lista, std::int32_t producto, std::int32_t combinacion) {
    return QStringLiteral(" WHERE IdLista = ") + numero(lista) + QStringLiteral(" AND IdProducto = ") +
           numero(producto) + QStringLiteral(" AND IdCombinacion = ") + numero(combinacion);
}

// The price the list holds for the combination, when it holds a row (a Null price reads as 0).
std::optional<Currency> precioGuardado(std::int32_t lista, std::int32_t producto, std::int32_t combinacion) {
    const auto precio = consultas::primerValor(QStringLiteral("SELECT Precio FROM Precios_Venta") +
                                               condicion(lista, producto, combinacion));
    // No row and a price of 0 are kept apart: the first leads to an INSERT, the second to an
    // UPDATE.
    if (!precio) return std::nullopt;
    return consultas::monedaDe(*precio, QStringLiteral("0"));
}

// Starts with a comma because it is appended to the SET list, so at least one assignment must come
// before it.
QString sello() {
    return QStringLiteral(", FechaMOD = Now(), UserMOD = ") + numero(mMainTramvale::Sesion().IdUsuarioActual);
}

// The row of the combination in the list written in one statement: an UPDATE of the columns given,
// or an INSERT when it is missing; the stamp goes with it only when the price changed.
QString escrituraPrecio(bool existe, bool cambio, std::int32_t lista, std::int32_t producto,
                        std::int32_t combinacion, const QList<std::pair<const char *, QString>> &columnas) {
    // The values must arrive as finished SQL text, since they are joined as they are. With a row
    // present and no change, Precio and Moneda give "SET Precio = ..., Moneda = ..." and the old
    // stamp stays.
    if (existe) {
        QStringList asignaciones;
        for (const auto &[columna, valor] : columnas)
            asignaciones << QLatin1String(columna) + QStringLiteral(" = ") + valor;
        return QStringLiteral("UPDATE Precios_Venta SET ") + asignaciones.join(QStringLiteral(", ")) +
               (cambio ? sello() : QString()) + condicion(lista, producto, combinacion);
    }
    QStringList nombres{QStringLiteral("IdLista"), QStringLiteral("IdProducto"),
                        QStringLiteral("IdCombinacion")};
    QStringList valores{numero(lista), numero(producto), numero(combinacion)};
    // Names and values grow in step; a name added without its value would shift the columns after
    // it.
    for (const auto &[columna, valor] : columnas) {
        nombres << QLatin1String(columna);
        valores << valor;
    }
    if (cambio) {
        nombres << QStringLiteral("FechaMOD") << QStringLiteral("UserMOD");
        valores << QStringLiteral("Now()") << numero(mMainTramvale::Sesion().IdUsuarioActual);
    }
    return QStringLiteral("INSERT INTO Precios_Venta (") + nombres.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The name of this computer as the log keeps it.
QString nombreEquipo() {
    return QSysInfo::machineHostName().trimmed().left(100);
}

std::int16_t decimales(std::int16_t nDecimales) {
    return nDecimales == -1 ? std::int16_t(mMainTramvale::Sesion().DecimalesPrecio) : nDecimales;
}

// Restores the status-bar panel and closes the wait window, however the re-pricing ends.
class ProgresoRepricing {
public:
    // The panel's text is read before any progress is shown, so the destructor can put back what
    // the caller had there.
    explicit ProgresoRepricing(bool mensaje)
        : m_texto(mMainTramvale::TextoBarraEstado(2)), m_mensaje(mensaje) {
        if (!m_mensaje) return;
        frmMess::Instancia().Mensaje(QStringLiteral("Actualizando Precios de Venta..."));
        frmMess::Instancia().Mostrar();
    }
    ~ProgresoRepricing() {
        if (m_mensaje) frmMess::Instancia().Cerrar();
        mMainTramvale::MostrarEnBarraEstado(2, m_texto);
    }
    ProgresoRepricing(const ProgresoRepricing &) = delete;
    ProgresoRepricing &operator=(const ProgresoRepricing &) = delete;

private:
    QString m_texto;
    bool m_mensaje;
};

}  // namespace

bool clsPreciosVenta::ejecutar(const QString &sql) {
    return ObjetoDB().Execute(sql, m_mostrarErrores);
}

// The error state is set before the early return, because a silent caller reads the cause from
// there.
void clsPreciosVenta::informar(const platform::VbError &error) {
    platform::ErrorState::set(error);
    if (!m_mostrarErrores) return;
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation);
}

// A failing statement does not stop the later ones: ejecutar stands to the left of && ok, so it
// still runs and ok only remembers the failure. A read that throws ends the method at once, and
// what was already written stays unless the caller rolls back.
bool clsPreciosVenta::AsignarPrecio(std::int32_t iLista, std::int32_t iProducto, std::int32_t iCombinacion,
                                    Currency cPrecio, std::int16_t iMoneda, std::int16_t nDecimales,
                                    const QString &AutoManual, Currency Ganancia, Currency CostoReal,
                                    std::int32_t IdListaGeneral) {
    const auto &sesion = mMainTramvale::Sesion();
    const QString autoManual = AutoManual.left(1);
    try {
        nDecimales = decimales(nDecimales);
        if (iMoneda == -1) iMoneda = mMainTramvale::MonedaPrecioVenta(iLista, iProducto, iCombinacion, 1);
        if (IdListaGeneral == -1) {
            QString numeroLista;
            bool creada = false;
            IdListaGeneral = basVornCommon::AsegurarListaPrincipal(numeroLista, creada);
        }
        // A list with a margin follows the cost, whatever price was asked.
        const Currency precio = platform::roundHalfEven(
            Ganancia > Currency(0) ? CostoReal + PorcentajeDe(CostoReal, Ganancia) : cPrecio, nDecimales);
        // Must be read before the row is written, as it is both the log's PrecioAnterior and the
        // basis of the test for a change.
        const std::optional<Currency> anterior = precioGuardado(iLista, iProducto, iCombinacion);
        // A missing row counts as 0, so setting 0 where nothing was stored inserts a row without
        // stamp or log entry. From 100 to 100 nothing is logged; from 100 to 110 both the log row
        // and the stamp follow.
        const bool cambio = anterior ? *anterior != precio : precio != Currency(0);

        bool ok = true;
        if (cambio)
            ok = ejecutar(
                QStringLiteral("INSERT INTO LogPrecios (IdProducto, IdCombinacion, IdLista, FechaMOD, "
                               "UserMod, PrecioAnterior, PrecioActual, MachineName, Empresa) VALUES (") +
                numero(iProducto) + QStringLiteral(", ") + numero(iCombinacion) + QStringLiteral(", ") +
                numero(iLista) + QStringLiteral(", Now(), ") + numero(sesion.IdUsuarioActual) +
                QStringLiteral(", ") + importeSql(anterior.value_or(Currency())) + QStringLiteral(", ") +
                importeSql(precio) + QStringLiteral(", ") + SqlQuote::text(nombreEquipo()) +
                QStringLiteral(", ") + numero(sesion.EmpresaActual) + QStringLiteral(")"));
        const QString producto = QStringLiteral(" WHERE IdProducto = ") + numero(iProducto) +
                                 QStringLiteral(" AND IdCombinacion = ") + numero(iCombinacion);
        // The main list's price lives in two places, and the re-propagation in clsListasPrecios
        // reads it from PrecioSugerido, so both must get the same value.
        if (iLista == IdListaGeneral)
            ok = ejecutar(QStringLiteral("UPDATE ProductosCombinacionesCabecera SET PrecioSugerido = ") +
                          importeSql(precio) + producto) &&
                 ok;
        // Ganancia is written even when it is 0, so a price set without a margin clears an earlier
        // one and takes the list out of later re-pricing by cost.
        ok = ejecutar(escrituraPrecio(anterior.has_value(), cambio, iLista, iProducto, iCombinacion,
                                      {{"Precio", importeSql(precio)},
                                       {"Moneda", numero(iMoneda)},
                                       {"AutoManual", SqlQuote::text(autoManual)},
                                       {"Ganancia", importeSql(Ganancia)}})) &&
             ok;
        // The list's own stamp moves even when the price is unchanged.
        ok =
            ejecutar(QStringLiteral("UPDATE Listas_Precios SET FechaMOD = Now(), UserMOD = ") +
                     numero(sesion.IdUsuarioActual) + QStringLiteral(" WHERE IdLista = ") + numero(iLista)) &&
            ok;
        // The latest sale price in the base currency.
        const Currency cotizacion = basVornCommon::CotizacionAlMomento(iMoneda, platform::Clock::now());
        // A rate of 0 leaves the price unconverted: 10 at a rate of 900 is stored as 9000, at a
        // rate of 0 as 10.
        const Currency ultimaVenta = cotizacion == Currency(0) ? precio : precio * cotizacion;
        ok = ejecutar(QStringLiteral("UPDATE ProductosCombinacionesCabecera SET PrecioUltimaVenta = ") +
                      importeSql(ultimaVenta) + producto) &&
             ok;
        // The followers are computed from the rounded price, with currency and decimals already
        // resolved. A negative margin also takes this way, since only one above 0 ties the price
        // to the cost.
        if (Ganancia <= Currency(0))
            ok =
                ActualizarPrecios(iLista, iProducto, iCombinacion, precio, iMoneda, nDecimales, autoManual) &&
                ok;
        return ok;
    } catch (const platform::VbError &e) {
        informar(e);
        return false;
    }
}

std::vector<clsPreciosVenta::Regla> clsPreciosVenta::Reglas(std::int32_t iLista) {
    consultas::Consulta consulta(QStringLiteral("SELECT * FROM ActualizarPreciosVenta WHERE IdLista = ") +
                                 numero(iLista));
    std::vector<Regla> reglas;
    for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext())
        reglas.push_back(
            {std::int32_t(consultas::enteroDe(rs.value(QStringLiteral("IdLista2")), QStringLiteral("0"))),
             basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("MoP")), QStringLiteral("P")),
             consultas::monedaDe(rs.value(QStringLiteral("MontoPorc")), QStringLiteral("0"))});
    return reglas;
}

// The rules are read inside the try, so a failing read becomes false here, while a direct caller
// of Reglas gets the exception.
bool clsPreciosVenta::ActualizarPrecios(std::int32_t iLista, std::int32_t iProducto,
                                        std::int32_t iCombinacion, Currency cPrecio, std::int16_t iMoneda,
                                        std::int16_t nDecimales, const QString &AutoManual) {
    try {
        return ActualizarPrecios(Reglas(iLista), iProducto, iCombinacion, cPrecio, iMoneda, nDecimales,
                                 AutoManual);
    } catch (const platform::VbError &e) {
        informar(e);
        return false;
    }
}

// The targets' own rules are not read, so the work ends after one level even if two lists point at
// each other. The columns written leave out Ganancia, so an existing target row keeps its margin.
bool clsPreciosVenta::ActualizarPrecios(const std::vector<Regla> &reglas, std::int32_t iProducto,
                                        std::int32_t iCombinacion, Currency cPrecio, std::int16_t iMoneda,
                                        std::int16_t nDecimales, const QString &AutoManual) {
    const QString autoManual = AutoManual.left(1);
    bool ok = true;
    try {
        nDecimales = decimales(nDecimales);
        for (const Regla &regla : reglas) {
            Currency nuevo;
            // "M" adds monto as an amount, so 100 with -5 becomes 95; "P" adds the part of the
            // price that PorcentajeDe works out from monto.
            if (regla.MoP == QLatin1String("M"))
                nuevo = cPrecio + regla.monto;
            else if (regla.MoP == QLatin1String("P"))
                nuevo = cPrecio + PorcentajeDe(regla.monto, cPrecio);
            else
                continue;  // no third mode: the target is left as it is
            // Rounded before the comparison, because the price is also stored rounded; otherwise
            // an unchanged price could look changed. With 2 decimals 10.125 becomes 10.12 and
            // 10.135 becomes 10.14.
            nuevo = platform::roundHalfEven(nuevo, nDecimales);
            const std::optional<Currency> anterior = precioGuardado(regla.destino, iProducto, iCombinacion);
            const bool cambio = anterior ? *anterior != nuevo : nuevo != Currency(0);
            ok =
                ejecutar(escrituraPrecio(anterior.has_value(), cambio, regla.destino, iProducto, iCombinacion,
                                         {{"Precio", importeSql(nuevo)},
                                          {"Moneda", numero(iMoneda)},
                                          {"AutoManual", SqlQuote::text(autoManual)}})) &&
                ok;
            // A caller that reports the failure itself undoes the whole run: the first one is its cause.
            if (!ok && !m_mostrarErrores) return false;
        }
    } catch (const platform::VbError &e) {
        informar(e);
        return false;
    }
    return ok;
}

// AsignarPrecio turns its errors into false, so one failing list does not stop the others; a
// failing read of a margin, however, ends the run.
bool clsPreciosVenta::ActualizarPreciosDeVenta(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                               Currency curCostoReal, const QString &strDescripcion,
                                               std::int16_t intMoneda, bool MostrarMensaje) {
    try {
        // Linked lists are included, since they can hold a margin of their own.
        const std::vector<clsListaPrecios> listas = clsListasPrecios().GetAll(true);
        // Its destructor runs before the catch below is entered, so the wait window is closed when
        // an error message appears.
        ProgresoRepricing progreso(MostrarMensaje);
        bool ok =
            ejecutar(QStringLiteral("UPDATE ProductosCombinacionesCabecera SET CostoCalculado = ") +
                     importeSql(curCostoReal) + QStringLiteral(" WHERE IdProducto = ") + numero(IdProducto) +
                     QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion));
        for (const clsListaPrecios &lista : listas) {
            // GetAll leaves out lists numbered "0"; this test by name also keeps out a main list
            // that carries another number.
            if (lista.Nombre() == basVornCommon::NombreListaPrincipal) continue;
            mMainTramvale::MostrarEnBarraEstado(2, QStringLiteral("Actualizando Producto ") + strDescripcion +
                                                       QStringLiteral(" -> Lista de Precios ") +
                                                       lista.Nombre());
            const auto ganancia = consultas::primerValor(
                QStringLiteral("SELECT Ganancia FROM Precios_Venta WHERE IdProducto = ") +
                numero(IdProducto) + QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion) +
                QStringLiteral(" AND IdLista = ") + numero(lista.Id()));
            const Currency margen =
                ganancia ? consultas::monedaDe(*ganancia, QStringLiteral("0")) : Currency();
            // No row, a Null margin and a margin of 0 all end here, and the list keeps its price.
            if (margen == Currency(0) || lista.Nombre().isEmpty()) continue;
            // This price counts for a negative margin: AsignarPrecio recomputes from the cost only
            // above 0, and otherwise takes the price as given and carries it to the followers.
            const Currency precio =
                platform::roundHalfEven(curCostoReal + PorcentajeDe(curCostoReal, margen), decimales(-1));
            ok = AsignarPrecio(lista.Id(), IdProducto, IdCombinacion, precio, intMoneda, -1,
                               QStringLiteral("M"), margen, curCostoReal, -1) &&
                 ok;
        }
        return ok;
    } catch (const platform::VbError &e) {
        informar(e);
        return false;
    }
}
