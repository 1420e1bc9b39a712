// The consumption voucher of an assembled product, kit or task.
#include "vouchers/clsProduccion.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonTablas.h"
#include "common/mMainTramvaleComprobantes.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "vouchers/ComprobanteStock.h"
#include "vouchers/FormulaArmado.h"
#include "vouchers/clsFacturas.h"

#include <optional>
#include <vector>

namespace {

using consultas::numero;
using platform::Currency;

// The letter and the boca serve twice, to ask for the next number and to fill the header. Both
// uses must agree, or the number would belong to another series than the one written.
const QString kLetraConsumo = QStringLiteral("X");
constexpr std::int16_t kBocaConsumo = 0;

struct Componente {
    std::int32_t id = 0;
    QString detalle;
    Currency cantidad;
};

struct Producto {
    QString bajaStock;
    QString numero;
};

// A null column reads as porDefecto, so callers can compare and join the text without testing for
// null.
QString campo(platform::db::Recordset &rs, const char *columna, const char *porDefecto) {
    return basFuncionesCompartidas::NullDefault(rs.value(QLatin1String(columna)), QLatin1String(porDefecto));
}

// The assembled product, when it is one with components.
std::optional<Producto> productoArmado(std::int32_t iProducto) {
    consultas::Consulta rs(QStringLiteral("SELECT * FROM Productos") +
                           QStringLiteral(" WHERE IdProducto = ") + numero(iProducto));
    // A product that does not exist and one whose Armado is not S give the same answer, nothing. A
    // null Armado counts as N, while a null BajaStock counts as S.
    if (rs.vacia() || campo(rs.rs(), "Armado", "N") != QLatin1String("S")) return std::nullopt;
    return Producto{campo(rs.rs(), "BajaStock", "S"), campo(rs.rs(), "Numero", "")};
}

// Every component with its quantity worked out, or nothing after a formula that failed: nothing is
// written before all of them are known.
std::optional<std::vector<Componente>> componentes(std::int32_t iProducto, Currency iCantidad,
                                                   const QString &parametros) {
    consultas::Consulta rs(QStringLiteral("SELECT * FROM ProductosArmados") +
                           QStringLiteral(" WHERE ProductoID = ") + numero(iProducto));
    std::vector<Componente> lista;
    for (auto &r = rs.rs(); !rs.vacia() && !r.EOF_(); r.moveNext()) {
        Componente c;
        c.id = static_cast<std::int32_t>(
            consultas::enteroDe(r.value(QStringLiteral("ProductoComposicionID")), QStringLiteral("0")));
        // The product's name is fetched now because linea stores it as the Detalle of the voucher
        // line.
        c.detalle = basVornCommon::ObtenerValorCampo(QStringLiteral("Productos"),
                                                     QStringLiteral("IdProducto"), QString::number(c.id),
                                                     QStringLiteral("Nombre"), -1, -99, QString(), QString());
        const QString formula = campo(r, "Formula", "");
        // Without a formula the stored quantity is per assembled unit and is multiplied here: 2.5
        // for an order of 4 gives 10. A formula receives iCantidad itself, and its result is taken
        // as the total without multiplying again.
        if (formula.isEmpty()) {
            c.cantidad =
                consultas::monedaDe(r.value(QStringLiteral("Cantidad")), QStringLiteral("0")) * iCantidad;
        } else {
            // Clears what earlier work left in the error state, so that it is not mixed up with an
            // error of this formula.
            platform::ErrorState::clear();
            const auto cantidad = FormulaArmado::Cantidad(formula, parametros, iCantidad);
            // One failed formula drops the whole list. That differs from an empty list, which
            // means a product without component rows, though AgregarComprobante refuses both.
            if (!cantidad) return std::nullopt;
            c.cantidad = *cantidad;
        }
        lista.push_back(c);
    }
    return lista;
}

// Builds the observation of the consumption voucher. BajaStock S, intArmadoTipo 2 and Numero 77
// give "Baja Insumos  alta Prod.Armado/KIT Prod: 77. Comp: " followed by the number of the
// originating voucher. A type other than 1 or 2 adds no suffix.
QString textoConsumo(const Producto &p, std::int16_t intArmadoTipo, std::int32_t iNroInterno) {
    QString texto = QStringLiteral("Baja Insumos ");
    texto += p.bajaStock == QLatin1String("S") ? QStringLiteral(" alta Prod.Armado")
                                               : QStringLiteral(" Salida/Venta Prod.Armado");
    if (intArmadoTipo == 1) texto += QStringLiteral("/TAREA");
    if (intArmadoTipo == 2) texto += QStringLiteral("/KIT");
    // GetNumeroComprobante needs a variable for this argument; its content is not used.
    QString obs;
    return texto + QStringLiteral(" Prod: ") + p.numero + QStringLiteral(".") + QStringLiteral(" Comp: ") +
           clsFacturas().GetNumeroComprobante(iNroInterno, false, obs);
}

bool ejecutar(const QString &sql) {
    return SentenciasEnUnidad::EjecutarMostrandoError(sql);
}

// Fills in the row that NewComprobanteStock has created, so it needs that row's id and can only be
// built once the first step of the unit has run. Company, branch and user come from the session.
QString completarCabecera(std::int32_t id, std::int32_t numeroConsumo) {
    const auto &s = mMainTramvale::Sesion();
    return QStringLiteral(" UPDATE Facturas SET Empresa=") + numero(s.EmpresaActual) +
           QStringLiteral(",Sucursal=") + numero(s.SucursalActual) + QStringLiteral(",Letra=") +
           platform::db::SqlQuote::text(kLetraConsumo) + QStringLiteral(",Boca=") + numero(kBocaConsumo) +
           QStringLiteral(",Numero=") + numero(numeroConsumo) + QStringLiteral(",Fecha=") +
           consultas::fechaSql(platform::Clock::now()) +
           QStringLiteral(",Alta=Now,IdEstado=-1,FechaALTA = NOW, UserALTA = ") + numero(s.IdUsuarioActual) +
           QStringLiteral("                   , FechaMOD = NOW, UserMOD = ") + numero(s.IdUsuarioActual) +
           QStringLiteral(" WHERE NroInterno = ") + numero(id);
}

// One component as a voucher line, with combination 0 and commission 0. The name goes through
// SqlQuote because an apostrophe in it would otherwise end the SQL literal.
QString linea(std::int32_t id, const Componente &c) {
    return QStringLiteral(
               "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Detalle, "
               "Cantidad, Comision)") +
           QStringLiteral(" VALUES (") + numero(id) + QStringLiteral(", ") + numero(c.id) +
           QStringLiteral(", 0,") + platform::db::SqlQuote::text(c.detalle) + QStringLiteral(", ") +
           consultas::importeSql(c.cantidad) + QStringLiteral(", 0)");
}

}  // namespace

// Works in two phases. The read phase gathers product, components, number and text; the write
// phase creates the header, completes it, adds the lines and records the link to iNroInterno. It
// answers false, with nothing written, when the product is not assembled, has no components or has
// a formula that fails.
bool clsProduccion::AgregarComprobante(std::int32_t iNroInterno, std::int32_t iProducto, Currency iCantidad,
                                       std::int16_t intArmadoTipo, const QString &ParametrosSeparadosPorComas,
                                       std::int16_t Tipo) {
    std::optional<Producto> producto;
    std::optional<std::vector<Componente>> lista;
    QString texto;
    std::int32_t numeroConsumo = 0;
    // The read lambda returns nothing, so leaving it early cannot by itself tell Leer that there
    // is no work. This flag is set only at its end and separates a complete read from an abandoned
    // one.
    bool armado = false;
    if (!SentenciasEnUnidad::Leer([&] {
            producto = productoArmado(iProducto);
            if (!producto) return;
            lista = componentes(iProducto, iCantidad, ParametrosSeparadosPorComas);
            if (!lista || lista->empty()) return;
            // The number is asked for only after the components are known to exist, so a product
            // with nothing to consume never gets this far.
            numeroConsumo = mMainTramvale::ProximoNumeroComprobante(Tipo, kBocaConsumo, kLetraConsumo);
            texto = textoConsumo(*producto, intArmadoTipo, iNroInterno);
            armado = true;
        }) ||
        !armado)
        return false;
    // Shared by the steps through capture by reference. The first step assigns it and the other
    // three build their SQL from it, so they must stay in this order and build the text inside
    // their lambdas, not beforehand.
    std::int32_t id = -1;
    return SentenciasEnUnidad::Ejecutar({
        [&] {
            id = vouchers::NewComprobanteStock(Tipo, texto);
            // An id of zero or less stops the unit here, before any line or link could be written
            // against it.
            return id > 0;
        },
        [&] { return ejecutar(completarCabecera(id, numeroConsumo)); },
        [&] {
            for (const Componente &c : *lista)
                if (!ejecutar(linea(id, c))) return false;
            return true;
        },
        [&] {
            // This row is what consumosDe reads when the originating voucher is deleted or
            // annulled. Without it the consumption voucher would stay behind untouched.
            return ejecutar(
                QStringLiteral("INSERT INTO FacturasProductosArmadosEntradaSalida (ComprobanteID, "
                               "SalidaID)") +
                QStringLiteral(" VALUES (") + numero(iNroInterno) + QStringLiteral(", ") + numero(id) +
                QStringLiteral(")"));
        },
    });
}
