/*
 * Reads the current company's price lists and carries one list's prices to the lists linked to it.
 * The reads share a company filter and turn rows into clsListaPrecios through one helper. The
 * re-propagation walks a product set kept in one static slot, so EstablecerProductosAActualizar or
 * AbrirProductosDeLaEmpresa must have filled it first. For each combination it finds the source
 * price and hands it, with rules read once, to a clsPreciosVenta that leaves the reporting to its
 * caller. One transaction covers the walk, and the first failure is the one shown.
 */
#include "products/clsListasPrecios.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonListaPrecios.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "products/clsPreciosVenta.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QCursor>
#include <QGuiApplication>
#include <optional>

using consultas::numero;
using platform::Currency;

namespace {

// Needs the columns Nombre, Numero and IdLista, so each SELECT that ends here must return them. A
// Null text becomes empty and a Null id becomes 0.
clsListaPrecios CrearListaPrecios(platform::db::Recordset &rs) {
    clsListaPrecios lista;
    lista.Nombre(basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Nombre")), QString()));
    lista.Numero(basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Numero")), QString()));
    lista.Id(consultas::enteroDe(rs.value(QStringLiteral("IdLista")), QStringLiteral("0")));
    return lista;
}

// Takes the first row only; an empty result becomes nullopt, so callers can tell a missing list
// from one with blank fields.
std::optional<clsListaPrecios> primeraLista(const QString &sql) {
    consultas::Consulta consulta(sql);
    if (consulta.vacia()) return std::nullopt;
    return CrearListaPrecios(consulta.rs());
}

// Opens the WHERE clause, so whatever a caller adds must start with " AND".
QString deLaEmpresa() {
    return QStringLiteral(" WHERE Empresa=") + numero(mMainTramvale::Sesion().EmpresaActual);
}

// The hourglass for the length of the re-propagation.
class PunteroEspera {
public:
    PunteroEspera() {
        // An override cursor needs a GUI application; in a console run, or with no application
        // object, the cast gives null and nothing is set.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~PunteroEspera() { consultas::RestaurarPuntero(); }
    PunteroEspera(const PunteroEspera &) = delete;
    PunteroEspera &operator=(const PunteroEspera &) = delete;
};

// The product set of the program, one for every catalogue.
std::shared_ptr<platform::db::Recordset> &productosAActualizar() {
    static std::shared_ptr<platform::db::Recordset> productos;
    return productos;
}

// "Operation is not allowed when the object is closed", as ADO numbers it.
constexpr long ObjetoCerrado = 3704;

}  // namespace

std::vector<clsListaPrecios> clsListasPrecios::GetAll(bool TraerLasEnlazadas) const {
    consultas::Consulta consulta(
        QStringLiteral("SELECT IdLista, Numero, Nombre FROM Listas_Precios") + deLaEmpresa() +
        QStringLiteral(" AND Numero<>'0'") +
        (TraerLasEnlazadas ? QString()
                           : QStringLiteral(" AND Listas_Precios.IdLista NOT IN (SELECT IdLista2 FROM "
                                            "ActualizarPreciosVenta) ")));
    std::vector<clsListaPrecios> listas;
    for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext())
        listas.push_back(CrearListaPrecios(rs));
    return listas;
}

std::optional<clsListaPrecios> clsListasPrecios::GetListaPrincipal() const {
    // The main list is recognised by its name, not by its number or id.
    return primeraLista(QStringLiteral("SELECT * FROM Listas_Precios") + deLaEmpresa() +
                        QStringLiteral(" AND Nombre=") +
                        platform::db::SqlQuote::text(basVornCommon::NombreListaPrincipal));
}

std::optional<clsListaPrecios> clsListasPrecios::GetLista(std::int32_t IdLista) const {
    return primeraLista(QStringLiteral("SELECT IdLista, Numero, Nombre FROM Listas_Precios") + deLaEmpresa() +
                        QStringLiteral(" AND IdLista=") + numero(IdLista));
}

void clsListasPrecios::EstablecerProductosAActualizar(std::shared_ptr<platform::db::Recordset> productos) {
    // The previous set is released here unless someone else still shares it.
    productosAActualizar() = std::move(productos);
}

void clsListasPrecios::AbrirProductosDeLaEmpresa() {
    // The set is opened before it goes into the slot, so a failing open leaves the former set in
    // place.
    auto productos = std::make_shared<platform::db::Recordset>();
    productos->open(
        QStringLiteral(
            "SELECT c.IdProducto, c.IdCombinacion, c.Descripcion, c.PrecioSugerido, "
            "c.CostoCalculadoMoneda FROM ProductosCombinacionesCabecera c INNER JOIN Productos p ON "
            "p.IdProducto = c.IdProducto WHERE p.Empresa = ") +
            numero(mMainTramvale::Sesion().EmpresaActual) +
            QStringLiteral(" ORDER BY c.IdProducto, c.IdCombinacion"),
        data::ConexionPrincipalAbierta());
    EstablecerProductosAActualizar(std::move(productos));
}

bool clsListasPrecios::ActualizarCostosYListasEnlazadas(std::int32_t idProd, std::int32_t ListaGeneral) {
    PunteroEspera puntero;
    platform::db::Connection &conexion = data::ConexionPrincipalAbierta();
    platform::ErrorState::clear();
    // The first failure is the cause the user is told; the status bar clears the error state.
    std::optional<platform::VbError> fallo;
    try {
        // A failure of the walk is caught by the inner try and leads to the rollback below; the
        // outer one is there for the transaction calls themselves.
        conexion.beginTrans();
        try {
            platform::db::Recordset *productos = productosAActualizar().get();
            if (!productos || !productos->isOpen())
                throw platform::VbError(
                    ObjetoCerrado, QStringLiteral("No se permite realizar la operación si el objeto está "
                                                  "cerrado (el conjunto de productos a actualizar no está "
                                                  "abierto)."));
            // Going to the end and back lets the count cover the whole set and puts the walk on
            // the first row, wherever an earlier run left the cursor.
            basFuncionesCompartidasADO::MoverUltimo(productos);
            basFuncionesCompartidasADO::MoverPrimero(productos);
            const long total = basFuncionesCompartidasADO::CantidadRegistros(*productos);
            QString numeroLista;
            bool creada = false;
            const std::int32_t principal = basVornCommon::AsegurarListaPrincipal(numeroLista, creada);
            // The main list is asked for even when ListaGeneral names another one; its id becomes
            // the source only for -1.
            const std::int32_t origen = ListaGeneral == -1 ? principal : ListaGeneral;
            const std::vector<clsPreciosVenta::Regla> reglas = clsPreciosVenta::Reglas(origen);
            clsPreciosVenta precios(false);
            long contador = 0;
            for (; total > 0 && !productos->EOF_(); productos->moveNext()) {
                const std::int32_t producto =
                    consultas::enteroDe(productos->value(QStringLiteral("IdProducto")), QStringLiteral("0"));
                if (idProd != 0 && producto != idProd) continue;
                const std::int32_t combinacion = consultas::enteroDe(
                    productos->value(QStringLiteral("IdCombinacion")), QStringLiteral("0"));
                Currency precio;
                // For the main list the price comes with the row; another source list costs one
                // query per combination. Without a stored price the source is 0, so an "M" rule of
                // 5 would give its target 5.
                if (ListaGeneral == -1) {
                    precio = consultas::monedaDe(productos->value(QStringLiteral("PrecioSugerido")),
                                                 QStringLiteral("0"));
                } else {
                    const auto guardado = consultas::primerValor(
                        QStringLiteral("SELECT Precio FROM Precios_Venta WHERE IdLista = ") +
                        numero(ListaGeneral) + QStringLiteral(" AND IdProducto = ") + numero(producto) +
                        QStringLiteral(" AND IdCombinacion = ") + numero(combinacion));
                    precio = guardado ? consultas::monedaDe(*guardado, QStringLiteral("0")) : Currency();
                }
                const auto moneda = std::int16_t(consultas::enteroDe(
                    productos->value(QStringLiteral("CostoCalculadoMoneda")), QStringLiteral("1")));
                // Built with false, precios returns at the first failing write and leaves the
                // cause in ErrorState; throwing it here stops the walk and brings the rollback.
                // The -1 takes the session's price decimals.
                if (!precios.ActualizarPrecios(reglas, producto, combinacion, precio, moneda, -1,
                                               QStringLiteral("M")))
                    throw platform::VbError(platform::ErrorState::number(),
                                            platform::ErrorState::description());
                // Progress appears only in a run over all products: with 120 rows the third reads
                // "Actualizando Producto 3 de 120: ...".
                if (idProd == 0)
                    mMainTramvale::MostrarEnBarraEstado(
                        2, QStringLiteral("Actualizando Producto ") + QString::number(++contador) +
                               QStringLiteral(" de ") + QString::number(total) + QStringLiteral(": ") +
                               basFuncionesCompartidas::NullDefault(
                                   productos->value(QStringLiteral("Descripcion")), QString()) +
                               QStringLiteral(" -> Lista de Precios "));
            }
        } catch (const platform::VbError &e) {
            fallo = e;
        }
        consultas::RestaurarPuntero();
        mMainTramvale::MostrarEnBarraEstado(2, QString());
        if (!fallo) {
            // If the commit throws, fallo is still empty and the outer handler takes that error as
            // the cause.
            conexion.commitTrans();
            return true;
        }
        conexion.rollbackTrans();
    } catch (const platform::VbError &e) {
        // The transaction itself failed to begin, commit or roll back.
        if (!fallo) fallo = e;
        // The rollback is tried only while the connection reports a transaction, as a failed begin
        // leaves nothing to undo. An error of this rollback is overwritten below by the first
        // cause.
        if (conexion.inTransaction()) {
            try {
                conexion.rollbackTrans();
            } catch (const platform::VbError &otro) {
                platform::ErrorState::set(otro);
            }
        }
    }
    consultas::RestaurarPuntero();
    // Reached only with fallo set, as a run without failure has already returned true. The cause
    // is set again because the status bar or the rollback may have changed the error state.
    platform::ErrorState::set(*fallo);
    mMainTramvale::MsgBoxTraducido(
        QString::number(fallo->number()) + QStringLiteral(" - ") + fallo->description(),
        platform::MsgStyle::Exclamation, QString());
    return false;
}
