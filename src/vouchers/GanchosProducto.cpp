#include "vouchers/GanchosProducto.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonImpuestos.h"
#include "data/basFuncionesCompartidasValores.h"
#include "data/basMySQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "products/clsProductos.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsComprobantes.h"
#include "vouchers/clsProduccion.h"

#include <QStringBuilder>
#include <any>
#include <charconv>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

namespace GanchosProducto {

namespace {

using consultas::numero;

constexpr std::int32_t kFacturaCompra = 0;
constexpr std::int32_t kFacturaVenta = 1;
constexpr std::int32_t kEntradaStock = 4;
constexpr std::int32_t kSalidaStock = 5;
constexpr int kModuloProductosArmados = 48;
constexpr std::int16_t kProductoArmado = 0;
constexpr std::int16_t kTarea = 1;

// A statement in the Jet dialect, translated for a MySQL data source, on the writer's connection.
void ejecutar(QString sql, platform::db::Connection &db) {
    if (db.dialect() == platform::db::Dialect::MySql)
        sql = basMySQL::ConvertirSQL(sql, mMainTramvale::Sesion().TipoBase);
    db.execute(sql);
}

QString deLaCombinacion(const Linea &l) {
    return QStringLiteral(" WHERE IdProducto = ") + numero(l.IdProducto) +
           QStringLiteral(" AND IdCombinacion = ") + numero(l.IdCombinacion);
}

// A row where the column does not hold the value yet. A product sold again at the price it has, or
// stamped again in the same second by the same user, is not written again (nor are its rules run)
// to store what it holds.
template <typename Valor>
QString distinto(QLatin1String columna, const Valor &valor) {
    return columna % QLatin1String(" IS NULL OR ") % columna % QLatin1String(" <> ") % valor;
}

// The price and stamp statements below hold names, numbers, an amount and the engine's own NOW: the
// MySQL rewrite would give them back as they are, so they go as written.

// A last price of the rows `donde` names ("WHERE ..."), where they do not hold it yet.
void escribirPrecio(QLatin1String columna, const QString &importe, const QString &donde,
                    platform::db::Connection &db) {
    db.execute(QLatin1String("UPDATE ProductosCombinacionesCabecera SET ") % columna % QLatin1String(" = ") %
               importe % donde % QLatin1String(" AND (") % distinto(columna, importe) % QLatin1Char(')'));
}

// Who changed the products and when; condicion follows "WHERE IdProducto".
void sellarProductos(const QString &condicion, platform::db::Connection &db) {
    const auto &sesion = mMainTramvale::Sesion();
    const QLatin1String ahora(sesion.EsMySQL() ? "NOW()" : "NOW");
    const QString usuario = numero(sesion.IdUsuarioActual);
    db.execute(QLatin1String("UPDATE Productos SET FechaMOD = ") % ahora % QLatin1String(", UserMOD = ") %
               usuario % QLatin1String(" WHERE IdProducto") % condicion % QLatin1String(" AND (") %
               distinto(QLatin1String("FechaMOD"), ahora) % QLatin1String(" OR ") %
               distinto(QLatin1String("UserMOD"), usuario) % QLatin1Char(')'));
}

void precioUltimo(QLatin1String columna, const Linea &l, platform::db::Connection &db) {
    escribirPrecio(columna, consultas::importeSql(l.PRECIO), deLaCombinacion(l), db);
    sellarProductos(QStringLiteral(" = ") + numero(l.IdProducto), db);
}

void proveedor(const Linea &l, platform::db::Connection &db) {
    platform::db::Recordset vinculo;
    vinculo.open(QStringLiteral("SELECT * FROM ProductosProveedores") +
                     QStringLiteral(" WHERE IdCliente = ") + numero(l.IdCliente) +
                     QStringLiteral(" AND IdProducto = ") + numero(l.IdProducto) +
                     QStringLiteral(" AND IdCombinacion = ") + numero(l.IdCombinacion),
                 db);
    if (vinculo.EOF_())
        clsProductos().AgregarProveedor(l.IdProducto, l.IdCombinacion, l.IdCliente,
                                        platform::Format(QVariant(l.Fecha), QStringLiteral("dd/mm/yyyy")),
                                        platform::Currency(), 0, QString(), QString());
    vinculo.close();
    ejecutar(QStringLiteral("UPDATE Productos") + QStringLiteral(" SET UltimoProveedor = ") +
                 numero(l.IdCliente) + QStringLiteral(" ,   FechaUltimaCompra = ") +
                 consultas::fechaSql(l.Fecha) + QStringLiteral(" WHERE IdProducto = ") + numero(l.IdProducto),
             db);
}

bool puedeConsumir(std::int32_t tipo) {
    return mMainTramvale::Sesion().ModulosActivos[kModuloProductosArmados] &&
           (tipo == kEntradaStock || tipo == kSalidaStock || tipo == kFacturaVenta);
}

QString datoProducto(const Linea &l, const char *columna, const char *porDefecto) {
    QString campo = QString::fromLatin1(columna);
    return basVornCommon::DatosProductoCombinacion(l.IdProducto, l.IdCombinacion, campo,
                                                   QString::fromLatin1(porDefecto))
        .toString();
}

bool mueveArmado(const Linea &l) {
    if (!puedeConsumir(l.Tipo) || l.Armado != QLatin1String("S")) return false;
    const bool bajaStock = l.BajaStock == QLatin1String("S");
    return (l.Tipo == kEntradaStock && bajaStock) ||
           ((l.Tipo == kSalidaStock || l.Tipo == kFacturaVenta) && !bajaStock);
}

void consumo(const Linea &l, platform::db::Connection &db) {
    platform::db::Recordset producto;
    producto.open(QStringLiteral("Select IdProducto, ArmadoTipo FROM Productos WHERE IdProducto = ") +
                      numero(l.IdProducto),
                  db);
    if (producto.EOF_()) return;
    const auto tipo = static_cast<std::int16_t>(platform::CLng(basFuncionesCompartidas::NullDefault(
        producto.value(QStringLiteral("ArmadoTipo")), QStringLiteral("0"))));
    producto.close();
    // A task is consumed once per line, whatever its quantity; a kit is not consumed here.
    if (tipo == kProductoArmado)
        clsProduccion().AgregarComprobante(l.NroInterno, l.IdProducto, l.Cantidad, kProductoArmado, QString(),
                                           kSalidaStock);
    else if (tipo == kTarea)
        clsProduccion().AgregarComprobante(l.NroInterno, l.IdProducto, platform::Currency(1), kTarea,
                                           QString(), kSalidaStock);
}

// The last-price column a line keeps up to date, or empty.
QLatin1String columnaPrecio(const Linea &l) {
    if (l.Tipo == kFacturaCompra && l.ActualizarPrecioUltCompra && l.nuevo)
        return QLatin1String("PrecioUltimaCompra");
    if (l.Tipo == kFacturaVenta && l.nuevo) return QLatin1String("PrecioUltimaVenta");
    return {};
}

void despuesDelPrecio(const Linea &linea, platform::db::Connection &db) {
    if (linea.Tipo == kFacturaCompra) proveedor(linea, db);
    if (mueveArmado(linea)) consumo(linea, db);
}

// The last prices of one save's lines, written once after its last line: a product sold twice
// keeps the later line's price, and the products of one price go in one statement.
struct PreciosPendientes {
    QLatin1String columna;
    std::map<std::pair<std::int32_t, std::int32_t>, platform::Currency> precios;
    bool algunaDeLaLista = false;  // a listed line's failures reach the caller
};

const QString kPrecios = QStringLiteral("GanchosProducto.precios");

// Adds a product to a list of them, as an IN reads it ("1,2,3"): its digits go straight in.
void agregar(QString &lista, std::int32_t producto) {
    char texto[16];
    char *fin = texto;
    if (!lista.isEmpty()) *fin++ = ',';
    fin = std::to_chars(fin, std::end(texto), producto).ptr;
    lista += QLatin1String(texto, fin - texto);
}

void escribirPrecios(const PreciosPendientes &p, platform::db::Connection &db) {
    // By price and combination, each with its products in order; a product's combinations follow
    // one another.
    std::map<std::pair<std::int64_t, std::int32_t>, QString> grupos;
    QString productos;
    std::optional<std::int32_t> anterior;
    for (const auto &[clave, precio] : p.precios) {
        agregar(grupos[{precio.raw(), clave.second}], clave.first);
        if (anterior != clave.first) agregar(productos, clave.first);
        anterior = clave.first;
    }
    for (const auto &[clave, lista] : grupos)
        escribirPrecio(p.columna, consultas::importeSql(platform::Currency::fromRaw(clave.first)),
                       QLatin1String(" WHERE IdCombinacion = ") % numero(clave.second) %
                           QLatin1String(" AND IdProducto IN (") % lista % QLatin1Char(')'),
                       db);
    sellarProductos(QLatin1String(" IN (") % productos % QLatin1Char(')'), db);
}

}  // namespace

void Aplicar(const Linea &linea, platform::db::Connection &db) {
    const QLatin1String columna = columnaPrecio(linea);
    if (!columna.isEmpty()) precioUltimo(columna, linea, db);
    despuesDelPrecio(linea, db);
}

void TrasLasLineas(ContextoGrabacion &ctx) {
    const auto encontrado = ctx.estado.find(kPrecios);
    if (encontrado == ctx.estado.end()) return;
    const PreciosPendientes pendientes = std::any_cast<PreciosPendientes &&>(std::move(encontrado->second));
    ctx.estado.erase(encontrado);
    if (pendientes.algunaDeLaLista) return escribirPrecios(pendientes, ctx.db2);
    try {
        escribirPrecios(pendientes, ctx.db2);
    } catch (const platform::VbError &) {
        // The lines and the voucher stay as they are.
    }
}

void DeLaLinea(ContextoGrabacion &ctx, const LineaGrabada &linea) {
    const clsComprobantes &c = ctx.comprobante;
    Linea l;
    l.Tipo = c.Tipo;
    l.IdCliente = c.IdCliente;
    l.Fecha = c.Fecha;
    l.NroInterno = ctx.NroInterno;
    l.nuevo = ctx.nuevo;
    l.ActualizarPrecioUltCompra = c.ActualizarPrecioUltCompra;
    l.IdProducto = linea.IdProducto;
    l.IdCombinacion = linea.IdCombinacion;
    l.PRECIO = linea.PRECIO;
    l.Cantidad = linea.Cantidad;
    if (puedeConsumir(l.Tipo)) {
        l.Armado = datoProducto(l, "Armado", "N");
        l.BajaStock = datoProducto(l, "BajaStock", "S");
    }
    const QLatin1String columna = columnaPrecio(l);
    if (!columna.isEmpty()) {
        std::any &estado = ctx.estado[kPrecios];
        if (!estado.has_value()) estado = PreciosPendientes{columna, {}, false};
        auto &pendientes = std::any_cast<PreciosPendientes &>(estado);
        pendientes.precios[{l.IdProducto, l.IdCombinacion}] = l.PRECIO;
        pendientes.algunaDeLaLista = pendientes.algunaDeLaLista || !linea.desdeGrilla;
    }
    despuesDelPrecio(l, ctx.db2);
}

}  // namespace GanchosProducto
