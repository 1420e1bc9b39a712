/*
 * Builds a demonstration installation on disk: a family database filled with sample rows, and the
 * Bases.ini that points a program folder at it. The two functions that make an installation differ
 * in folder layout and in whether a data source can be used, and both end in hacerInstalacion.
 * From there crearBaseFamilia creates the tables and cargarDatosFamilia fills them in one
 * transaction. The loaders share fixed ids, so a number changed in one may have to change in
 * another. A failed build is undone through a Rastro taken before the first folder is made. The
 * temporary database, the language database and the reports come from a separate call,
 * crearArchivosInstalados.
 */
#include "demo/DemoData.h"

#include "data/SchemaInstaller.h"
#include "demo/DemoCatalog.h"
#include "demo/DemoOrigen.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/ErrorState.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <utility>

namespace demo {

namespace {

// A fixed moment instead of the current time, so each load writes the same creation and
// modification dates.
const QDateTime kAlta(QDate(2026, 11, 2), QTime(9, 0));
// cargarUsuarios inserts the administrator under this id, and the UserALTA and UserMOD columns of
// price lists, customers and products refer to it.
constexpr int kUsuarioAdministrador = 1;
constexpr long kErrorDeAccesoAArchivo = 75;  // VB's "Path/File access error"
constexpr long kArchivoYaExiste = 58;        // VB's "File already exists"

// The tax type is used directly as the array index, so it must lie between 0 and 6 and the names
// must stay in the order of the codes. For example, 4 gives "Monotributo".
QString nombreDeIva(int ivaTipo) {
    static const char *const nombres[] = {
        "Responsable Inscripto", "Consumidor Final",         "Exento",         "No Responsable",
        "Monotributo",           "Responsable No Inscripto", "No Categorizado"};
    return QString::fromUtf8(nombres[ivaTipo]);
}

// Decodes explicitly as UTF-8 because the literals hold accented letters. The QVariant result goes
// straight into a row's value list; a caller that needs a QString adds toString(), as
// cargarEmpresas does.
QVariant texto(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Most codes here are an array position plus one, so the order of the arrays is itself data:
// moving an entry changes the code that other rows store for it.
void cargarTablasDeCodigos(platform::db::Connection &c) {
    // The family's codes: 1 the province of Buenos Aires, 2 the city.
    const char *const provincias[] = {"Buenos Aires", "Ciudad Autónoma de Buenos Aires",
                                      "Córdoba",      "Santa Fe",
                                      "Mendoza",      "Entre Ríos",
                                      "Tucumán",      "Neuquén"};
    // "Buenos Aires" at position 0 gets code 1 and "Neuquén" at position 7 gets code 8. The bound
    // is written by hand and has to match the number of names.
    for (int i = 0; i < 8; ++i)
        insertar(c, "Provincias", {{"Codigo", i + 1}, {"Nombre", texto(provincias[i])}, {"idPais", 1}});
    // Counts through the tax types as plain integers, which relies on their codes being
    // consecutive from the first to the last.
    for (int codigo = TipoIva::ResponsableInscripto; codigo <= TipoIva::NoCategorizado; ++codigo)
        insertar(c, "xTipoIva", {{"Codigo", codigo}, {"TipoIva", nombreDeIva(codigo)}});
    // Two of the resulting ids are used as bare numbers elsewhere: 2 ("Procesado") in the state
    // changes just below, and 5 ("Anulado") in the sales clerk's row in cargarUsuarios.
    const char *const estados[] = {"Pendiente", "Procesado", "En preparación", "Entregado", "Anulado"};
    for (int i = 0; i < 5; ++i)
        insertar(c, "EstadoDeComprobantes", {{"IdEstado", i + 1}, {"Nombre", texto(estados[i])}});
    // Processed quotations, delivery notes and orders become "Procesado".
    for (int tipo : {10, 11, 13})
        insertar(c, "CambioDeEstadosDeComprobantes", {{"Tipo", tipo}, {"Factura", 2}});
    // Currency 1 is the one the rest of the data assumes: the branch options name it as default
    // and current currency, and product costs and sale prices are stored in it.
    insertar(c, "Monedas", {{"Codigo", 1}, {"Descripcion", "Pesos"}, {"Simbolo", "$"}});
    insertar(c, "Monedas",
             {{"Codigo", 2}, {"Descripcion", texto("Dólares estadounidenses")}, {"Simbolo", "U$S"}});
    // The peso is its own unit, so it needs just one rate: 100 hundredths, that is 1.00.
    insertar(c, "CotizacionMoneda",
             {{"CodMoneda", 1},
              {"Fecha", QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
              {"Cotizacion", importe(100)}});
    // The dollar has two dated rates, 1045.50 from 2 November and 1082.25 from 1 December 2026, so
    // currency and date together identify a rate.
    insertar(c, "CotizacionMoneda",
             {{"CodMoneda", 2},
              {"Fecha", QDateTime(QDate(2026, 11, 2), QTime(0, 0))},
              {"Cotizacion", importe(104550)}});
    insertar(c, "CotizacionMoneda",
             {{"CodMoneda", 2},
              {"Fecha", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
              {"Cotizacion", importe(108225)}});
    // The rate is held in thousandths and multiplied by 10 to reach the hundredths that importe is
    // given for the other amounts. A rate of 210 thousandths becomes 2100, which stands for 21.00
    // percent.
    for (const Impuesto &i : impuestos())
        insertar(c, "Impuestos",
                 {{"Numero", i.numero}, {"Alicuota", importe(i.alicuotaMilesimos * 10)}, {"IVA", i.gne}});
    // Top-level product groups (Referencia -1) of each company.
    const std::pair<const char *, int> rubros[] = {{"Almacén", 1},      {"Bebidas", 1},
                                                   {"Herramientas", 4}, {"Bulonería", 4},
                                                   {"Librería", 1},     {"Librería técnica", 4}};
    // Groups of both companies share one run of ids, so "Librería" is 5 for company 1 and
    // "Librería técnica" is 6 for company 4. A product's rubro has to name a group of its own
    // company.
    for (int i = 0; i < 6; ++i)
        insertar(c, "Rubros",
                 {{"IdRubro", i + 1},
                  {"Nombre", texto(rubros[i].first)},
                  {"Referencia", -1},
                  {"Empresa", rubros[i].second}});
    // xEstados keeps several code lists apart by the Tabla column. Estado 1 of "PAISES" is the
    // idPais that the provinces and the customers carry.
    insertar(c, "xEstados", {{"Tabla", "PAISES"}, {"Estado", 1}, {"Valor", "Argentina"}});
    insertar(c, "xEstados", {{"Tabla", "PAISES"}, {"Estado", 2}, {"Valor", "Uruguay"}});
    insertar(c, "CajaCuentas", {{"IdCuenta", 1}, {"Descripcion", "Caja Ventas"}});
    insertar(c, "CajaCuentas", {{"IdCuenta", 2}, {"Descripcion", "Caja Pagos"}});
    // The second name is one the fiscal-printer fix renames at start-up.
    insertar(c, "ImpresorasFiscales", {{"ImpresoraID", 1}, {"Nombre", "HASAR SMH/P-441F"}});
    insertar(c, "ImpresorasFiscales", {{"ImpresoraID", 2}, {"Nombre", "EPSON LX-300"}});
}

// Carriers (the usual one of each company's registered customers), cards and financing plans.
void cargarTransporteYFinanciacion(platform::db::Connection &c) {
    // The ids 1 and 2 of these carriers are written out again in transportista(), which assigns
    // them to customers, so both places must change together.
    insertar(c, "Transportistas",
             {{"IdTransportista", 1},
              {"Nombre", texto("Expreso Litoral Sur S.R.L.")},
              {"Domicilio", texto("Av. Circunvalación 3400, Rosario")},
              {"CUIT", cuit("3071555444")},
              {"TELEFONO", "0341 463-2200"}});
    insertar(c, "Transportistas",
             {{"IdTransportista", 2},
              {"Nombre", texto("Transportes Cuyanos S.A.")},
              {"Domicilio", texto("Acceso Este 1850, Guaymallén")},
              {"CUIT", cuit("3070888999")},
              {"TELEFONO", "0261 445-0900"}});
    const char *const tarjetas[] = {"Visa", "Mastercard", "Cabal"};
    for (int i = 0; i < 3; ++i) insertar(c, "Tarjetas", {{"IdTarjeta", i + 1}, {"Nombre", tarjetas[i]}});
    // Interest is given in hundredths: 0 for the plan without interest and 1250, that is 12.50,
    // for the other.
    insertar(c, "Creditos",
             {{"IdFinanciacion", 1}, {"Nombre", texto("Tres cuotas sin interés")}, {"Interes", importe(0)}});
    insertar(c, "Creditos", {{"IdFinanciacion", 2}, {"Nombre", "Seis cuotas"}, {"Interes", importe(1250)}});
    // Each plan needs one row per instalment, with the days counted from the start and not from
    // the previous instalment: plan 1 falls due at 30, 60 and 90 days, and plan 2 runs on to 180.
    for (int cuota = 1; cuota <= 3; ++cuota)
        insertar(c, "CreditosCuotas", {{"IdFinanciacion", 1}, {"Cuota", cuota}, {"DIAS", 30 * cuota}});
    for (int cuota = 1; cuota <= 6; ++cuota)
        insertar(c, "CreditosCuotas", {{"IdFinanciacion", 2}, {"Cuota", cuota}, {"DIAS", 30 * cuota}});
}

// Group 1 is granted both permissions, while group 2 may print vouchers but not generate them. The
// refusal is stored as a row with the value false instead of being left out.
void cargarUsuarios(platform::db::Connection &c) {
    insertar(c, "Permisos", {{"IdPermiso", 1}, {"Nombre", "Generar Comprobantes"}});
    insertar(c, "Permisos", {{"IdPermiso", 2}, {"Nombre", "Imprimir Comprobantes"}});
    insertar(c, "Grupos_Permisos", {{"IdGrupo", 1}, {"IdPermiso", 1}, {"Valor", true}});
    insertar(c, "Grupos_Permisos", {{"IdGrupo", 1}, {"IdPermiso", 2}, {"Valor", true}});
    insertar(c, "Grupos_Permisos", {{"IdGrupo", 2}, {"IdPermiso", 1}, {"Valor", false}});
    insertar(c, "Grupos_Permisos", {{"IdGrupo", 2}, {"IdPermiso", 2}, {"Valor", true}});
    insertar(c, "Usuarios",
             {{"IdUsuario", kUsuarioAdministrador},
              {"Nombre", "ADMINISTRADOR"},
              {"IdGrupo", 1},
              {"EstadosComprobantes", ""},
              {"Inactivo", "N"}});
    // The sales clerk may not give vouchers the state "Anulado".
    insertar(c, "Usuarios",
             {{"IdUsuario", 2},
              {"Nombre", "VENTAS"},
              {"IdGrupo", 2},
              {"EstadosComprobantes", "5"},
              {"Inactivo", "N"}});
}

// Writes one options row per branch, identified by company and branch together. The company's
// name, tax number and address are repeated in each of its branches; only the branch code and
// EmpresaNumero come from the branch. Apart from the two codes, numeric settings are stored as
// text, hence QString::number.
void cargarOpciones(platform::db::Connection &c, const Empresa &e, const Sucursal &s) {
    insertar(c, "Opciones",
             {{"Empresa", e.codigo},
              {"Sucursal", s.codigo},
              {"RazonSocial", texto(e.nombre)},
              {"CUIT", cuit(QString::fromLatin1(e.cuit))},
              {"Domicilio", texto(e.domicilio)},
              {"Localidad", texto(e.localidad)},
              {"Provincia", QString::number(e.provincia)},
              {"MonedaDefault", "1"},
              {"MonedaCorriente", "1"},
              {"Decimales", "2"},
              {"DecimalesCantidad", "2"},
              {"DecimalesPrecio", "2"},
              {"DecimalesUnidades", "2"},
              {"EmpresaLetra", "A"},
              {"EmpresaLetraNoInscripto", "B"},
              {"EmpresaLetraExento", "B"},
              {"EmpresaLetraMonotributo", "B"},
              {"EmpresaNumero", QString::number(s.boca)},
              {"CalculaIVA", "S"},
              {"InteresIVA", "21"},
              {"RecalcularSiempreMontoComprobante", "N"},
              {"EsAgenteDeRetencionDeIIBB", "N"},
              {"EsAgenteDeRetencionDeIIBB_PciaBsAs", "N"},
              {"LetraRemitoAutomatico", ""},
              {"LimiteCajas", "1"},
              {"FactImprimirSoloDescripcion", "N"},
              {"ProductosCombinaciones", "N"},
              {"EnviarTarjetaACaja", "N"},
              {"ControlaOrigenAduanadelosProductos", "N"}});
}

// The list id comes from the caller because cargarProductos later writes prices under the same
// ids. Creation and modification carry the same date and user, as for a row that has not been
// edited since it was made.
void insertarLista(platform::db::Connection &c, int id, const char *numero, const QString &nombre,
                   int empresa) {
    insertar(c, "Listas_Precios",
             {{"IdLista", id},
              {"Numero", numero},
              {"Nombre", nombre},
              {"Empresa", empresa},
              {"IvaIncluido", "N"},
              {"Alta", kAlta},
              {"FechaALTA", kAlta},
              {"UserALTA", kUsuarioAdministrador},
              {"FechaMOD", kAlta},
              {"UserMOD", kUsuarioAdministrador}});
}

// Companies and branches share the Empresas table. Referencia tells them apart: 0 marks a company,
// and a branch holds the code of its company there. Both kinds of code go into the same CodEmpresa
// column, so a branch must not reuse a company's code.
void cargarEmpresas(platform::db::Connection &c) {
    for (const Empresa &e : empresas()) {
        insertar(c, "Empresas", {{"CodEmpresa", e.codigo}, {"Nombre", texto(e.nombre)}, {"Referencia", 0}});
        for (const Sucursal &s : e.sucursales) {
            insertar(c, "Empresas",
                     {{"CodEmpresa", s.codigo}, {"Nombre", texto(s.nombre)}, {"Referencia", e.codigo}});
            // Options belong to a branch, so a company without branches in the catalogue would get
            // none.
            cargarOpciones(c, e, s);
        }
        // Each company gets its own pair of lists, numbered "0" and "1" within the company, while
        // IdLista has to differ across all companies.
        insertarLista(c, e.listaPrincipal, "0", QStringLiteral("[ Lista de Precios Principal ]"), e.codigo);
        insertarLista(c, e.listaSecundaria, "1", texto(e.nombreListaSecundaria).toString(), e.codigo);
    }
}

// Gives a customer's usual carrier, or 0 for none. Only a Responsable Inscripto of type "C" has
// one: carrier 1 in company 1, carrier 2 in any other company. The types are wrapped in
// QLatin1String so that their characters are compared.
int transportista(const Cliente &k) {
    if (k.ivaTipo != TipoIva::ResponsableInscripto || QLatin1String(k.tipo) != QLatin1String("C")) return 0;
    return k.empresa == 1 ? 1 : 2;
}

void cargarClientesYVendedores(platform::db::Connection &c) {
    for (const Cliente &k : clientes()) {
        // An empty tax number skips the cuit() conversion and is passed on as a null QString. The
        // test reads the first character, so the catalogue must hold an empty string, not a null
        // pointer, for a customer without one.
        const QString numeroCuit = *k.cuit ? cuit(QString::fromLatin1(k.cuit)) : QString();
        insertar(c, "Clientes",
                 {{"IdCliente", k.id},
                  {"Empresa", k.empresa},
                  {"Numero", k.numero},
                  {"Tipo", k.tipo},
                  {"Nombre", texto(k.nombre)},
                  {"IVA_Tipo", k.ivaTipo},
                  {"CUIT", numeroCuit},
                  {"Domicilio", texto(k.domicilio)},
                  {"Localidad", texto(k.localidad)},
                  {"CP", k.cp},
                  {"Provincia", k.provincia},
                  {"idPais", 1},
                  {"TELEFONO", k.telefono},
                  {"Mail", k.mail},
                  {"IdTransportista", transportista(k)},
                  {"IdRetencionIIBB", -1},
                  {"DescuentoHabitual", ""},
                  {"Activo", "A"},
                  {"FechaALTA", kAlta},
                  {"UserALTA", kUsuarioAdministrador},
                  {"FechaMOD", kAlta},
                  {"UserMOD", kUsuarioAdministrador}});
    }
    // The commission is kept in hundredths, so 250 would stand for 2.50.
    for (const Vendedor &v : vendedores())
        insertar(c, "Vendedores",
                 {{"IdVendedor", v.id},
                  {"Empresa", v.empresa},
                  {"Numero", v.numero},
                  {"Nombre", texto(v.nombre)},
                  {"Comision", importe(v.comisionCentesimos)},
                  {"Inactivo", "N"}});
}

// A product is spread over three tables: its identity in Productos, its taxes and costs in a
// combination header, and its sale prices in Precios_Venta, one row for each of its company's two
// lists.
void cargarProductos(platform::db::Connection &c) {
    for (const Producto &p : productos()) {
        insertar(c, "Productos",
                 {{"IdProducto", p.id},
                  {"Empresa", p.empresa},
                  {"Numero", p.codigo},
                  {"Nombre", texto(p.nombre)},
                  {"Rubro", p.rubro},
                  {"SubRubro", 0},
                  {"BajaStock", "S"},
                  {"Armado", "N"},
                  {"ManejaDespachos", "N"},
                  {"FechaALTA", kAlta},
                  {"UserALTA", kUsuarioAdministrador},
                  {"FechaMOD", kAlta},
                  {"UserMOD", kUsuarioAdministrador}});
        // A product has a single combination, number 0, and the price rows below repeat that
        // number to refer to it. One tax code serves purchases and sales, and one cost fills both
        // the standard and the last purchase price.
        insertar(c, "ProductosCombinacionesCabecera",
                 {{"IdProducto", p.id},
                  {"IdCombinacion", 0},
                  {"Descripcion", texto(p.nombre)},
                  {"IVACompras", p.impuesto},
                  {"IVAVentas", p.impuesto},
                  {"PrecioCostoEstandar", importe(p.costoCentavos)},
                  {"PrecioUltimaCompra", importe(p.costoCentavos)},
                  {"PrecioUltimaCompraIvaIncluido", "N"},
                  {"CostoCalculadoMoneda", 1},
                  {"PrecioSugerido", importe(p.precioCentavos)},
                  {"UseNroSerie", "N"}});
        const Empresa &e = empresa(p.empresa);
        // The lists are taken from the product's own company, so no product is priced on another
        // company's list. precioEnLista works out the amount for each list.
        for (int lista : {e.listaPrincipal, e.listaSecundaria})
            insertar(c, "Precios_Venta",
                     {{"IdLista", lista},
                      {"IdProducto", p.id},
                      {"IdCombinacion", 0},
                      {"Precio", importe(precioEnLista(p, lista))},
                      {"Moneda", 1},
                      {"AutoManual", "M"},
                      {"Ganancia", importe(0)},
                      {"FechaMOD", kAlta},
                      {"UserMOD", kUsuarioAdministrador}});
    }
}

// A customer additional field with one value, so the field windows have something to show.
void cargarComodines(platform::db::Connection &c) {
    insertar(c, "Comodines",
             {{"IdComodin", 1},
              {"Tabla", "CLIENTES"},
              {"Nombre", texto("Rubro del cliente")},
              {"Obligatorio", "N"},
              {"PermiteModificar", "S"},
              {"Orden", 1},
              {"Empresa", 1}});
    // The value repeats the field's IdComodin and Tabla, which tie it to the definition above;
    // change them in both rows.
    insertar(c, "ComodinesValores",
             {{"IdComodin", 1},
              {"Tabla", "CLIENTES"},
              {"IdCampo", 1},
              {"IdCampo2", 0},
              {"Valor", texto("Almacén y despensa")}});
}

// Sets one key in the [SERVIDOR] section of the program folder's Bases.ini. A failed write becomes
// a VbError carrying the store's own message, so it stops the build and causes the undo.
void escribirBasesIni(const QString &programa, const QString &clave, const QString &valor) {
    QString falla;
    if (!platform::IniStore::write(QDir(programa).filePath(QStringLiteral("Bases.ini")),
                                   QStringLiteral("SERVIDOR"), clave, valor, &falla))
        throw platform::VbError(kErrorDeAccesoAArchivo, falla);
}

// The family tables with the demo data, on a new SQLite file or on a data source.
void crearBaseFamilia(const QString &servidor, const QString &dsn) {
    // With an empty dsn the data goes into a new SS.mdb in the server folder; otherwise it goes to
    // the data source. Both routes leave an open connection here, and the table creation and
    // loading after the branch are common to them.
    platform::db::Connection connection;
    if (dsn.isEmpty()) {
        schema::createJetDatabase(connection, QDir(servidor).filePath(QStringLiteral("SS.mdb")));
    } else {
        connection.open(QStringLiteral("DSN=") + dsn + ';');
        // A data source installation also gets a local CP.mdb with the family tables but without
        // the demo rows, which go only through the outer connection. This one goes out of scope
        // with the branch, before the loading starts.
        platform::db::Connection copiaLocal;
        schema::createJetDatabase(copiaLocal, QDir(servidor).filePath(QStringLiteral("CP.mdb")));
        schema::createFamilyDatabase(copiaLocal);
    }
    // The tables must exist before the load, which only inserts rows.
    schema::createFamilyDatabase(connection);
    cargarDatosFamilia(connection);
    // A shop's past invoices went out long ago: "Imprimir solo las no impresas" offers only what a
    // run leaves. (The family data alone keeps some unprinted, for the printer's own trials.)
    connection.execute(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'S' WHERE Tipo = 1"));
}

// Declared ahead because the public functions call it before its definition at the end. Both
// unnamed namespace blocks are the same namespace within one source file, so the declaration and
// the definition match.
void hacerInstalacion(const QString &programa, const QString &servidor, const QString &dsn);

// mkpath also succeeds when the folder is already there, so an existing folder is accepted. The
// result is absolute and cleaned, because the server folder's path ends up in Bases.ini and must
// not depend on the current directory. With "demo" and "programa" under /tmp it gives
// /tmp/demo/programa.
QString crearCarpeta(const QString &padre, const QString &nombre) {
    QDir dir(padre);
    if (!dir.mkpath(nombre))
        throw platform::VbError(kErrorDeAccesoAArchivo,
                                QStringLiteral("No se pudo crear la carpeta ") + dir.filePath(nombre));
    return QDir::cleanPath(dir.absoluteFilePath(nombre));
}

}  // namespace

// Loads the whole family data set as a single transaction, so a failure in any loader leaves none
// of its rows behind. The connection must be open, with the family tables already created.
void cargarDatosFamilia(platform::db::Connection &connection) {
    connection.beginTrans();
    try {
        // Codes, carriers and users go in first, then companies, then the customers and products
        // that carry their ids. Keep that order when adding a loader, so that a row refers to rows
        // already present.
        cargarTablasDeCodigos(connection);
        cargarTransporteYFinanciacion(connection);
        cargarUsuarios(connection);
        cargarEmpresas(connection);
        cargarClientesYVendedores(connection);
        cargarProductos(connection);
        cargarListasEnlazadas(connection);
        cargarComodines(connection);
        cargarSelectores(connection);
        cargarDespachosYPercepciones(connection);
        cargarComprobantes(connection);
        cargarCuotas(connection);
        cargarCuentas(connection);
        cargarRetenciones(connection);
        cargarAnalisis(connection);
        cargarDisenos(connection);
        cargarVentanaPrincipal(connection);
        // The commit is inside the try block, so a commit that throws is also followed by a
        // rollback.
        connection.commitTrans();
    } catch (...) {
        // The failure that stopped the load is the one to report; a failed rollback is only recorded.
        try {
            connection.rollbackTrans();
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
        // The inner handler has finished by now, so this rethrows the load's exception and not the
        // one from the rollback.
        throw;
    }
}

// Translations exist only for language 2. The Spanish text is itself the lookup key in Texto, so
// language 1 needs no rows.
void cargarIdiomas(platform::db::Connection &c) {
    insertar(c, "Idiomas", {{"IdIdioma", 1}, {"Nombre", texto("Español (Argentina)")}});
    insertar(c, "Idiomas", {{"IdIdioma", 2}, {"Nombre", texto("Português (Brasil)")}});
    // The left text is the key and the right one its translation. Words that are the same in both
    // languages, such as "Pedido", still get a row.
    const char *const equivalencias[][2] = {{"Cliente", "Cliente"},
                                            {"Factura", "Fatura"},
                                            {"Presupuesto", "Orçamento"},
                                            {"Pedido", "Pedido"},
                                            {"Remito", "Guia de remessa"},
                                            {"Vendedor", "Vendedor"},
                                            {"Empresa", "Empresa"},
                                            {"Sucursal", "Filial"},
                                            {"Aceptar", "Aceitar"},
                                            {"Cancelar", "Cancelar"},
                                            {"Proceso Finalizado. ¿Desea Imprimir los Comprobantes?",
                                             "Processo concluído. Deseja imprimir os comprovantes?"}};
    for (const auto &par : equivalencias)
        insertar(c, "Idiomas_Equivalencias",
                 {{"idIdioma", 2}, {"Texto", texto(par[0])}, {"Traduccion", texto(par[1])}});
}

void crearArchivosInstalados(const QString &carpeta) {
    QDir dir(carpeta);
    // Making the path "." creates the folder itself, with any missing parents.
    if (!dir.mkpath(QStringLiteral(".")))
        throw platform::VbError(kErrorDeAccesoAArchivo,
                                QStringLiteral("No se pudo crear la carpeta ") + carpeta);
    const QString temporal = dir.filePath(QStringLiteral("Temporal.mdb"));
    const QString idiomas = dir.filePath(QStringLiteral("IDIOMAS.MDB"));
    // Old copies are removed so that both databases are created afresh when the folder is reused.
    // The result is ignored because remove also returns false when there was no file, as on a
    // first run.
    for (const QString &archivo : {temporal, idiomas}) QFile::remove(archivo);
    schema::createTemporalTemplate(temporal);
    schema::createIdiomas(idiomas);
    {
        // The inner block limits the connection's life: it is destroyed once the languages are
        // loaded, before the reports are written.
        platform::db::Connection connection;
        connection.open(schema::jetConnectionText(idiomas));
        cargarIdiomas(connection);
    }
    escribirInformes(carpeta);
}

// Creates the folders "programa" and "servidor" side by side under carpeta. An empty dsn means a
// local database file; otherwise the rows go to the named data source.
void crearInstalacion(const QString &carpeta, const QString &dsn) {
    if (!dsn.isEmpty()) {
        platform::db::Connection origen;
        origen.open(QStringLiteral("DSN=") + dsn + ';');
        // The data source is checked before the Rastro is taken and before any folder is made, so
        // a failure here leaves nothing to undo. The connection lasts only for this check;
        // crearBaseFamilia opens its own.
        comprobarOrigen(origen, dsn);
    }
    // Must come before the first crearCarpeta, since it stands for the state to return to if the
    // build fails.
    const Rastro antes(carpeta, dsn);
    try {
        // C++ does not fix which of the two folders is made first. That does not matter here,
        // because neither lies inside the other.
        hacerInstalacion(crearCarpeta(carpeta, QStringLiteral("programa")),
                         crearCarpeta(carpeta, QStringLiteral("servidor")), dsn);
    } catch (...) {
        antes.deshacer();
        throw;
    }
}

// Here the given folder is the program folder itself and "servidor" goes inside it, always with a
// local database file.
void crearInstalacionEnPrograma(const QString &programa) {
    // A folder with a Bases.ini holds an installation, which is never written over.
    const QString basesIni = platform::Paths::join(programa, QStringLiteral("Bases.ini"));
    // The refusal comes before the Rastro and outside the try block, so an installation that is
    // already there is not touched by the undo.
    if (platform::Paths::exists(basesIni))
        throw platform::VbError(kArchivoYaExiste, QStringLiteral("El archivo ya existe: ") + basesIni);
    const Rastro antes(programa, QString());
    try {
        // crearCarpeta takes a parent and a name, so the path is split: /tmp/demo becomes /tmp and
        // "demo".
        const QString carpeta =
            crearCarpeta(QFileInfo(programa).absolutePath(), QFileInfo(programa).fileName());
        // The server folder is made inside the path just returned, so the program folder has to be
        // created in a statement of its own first.
        hacerInstalacion(carpeta, crearCarpeta(carpeta, QStringLiteral("servidor")), QString());
    } catch (...) {
        antes.deshacer();
        throw;
    }
}

namespace {

// Bases.ini is written only after the database has been built, since its presence is what marks a
// folder as an installation. RUTA_DB is set in both modes, because a data source installation also
// keeps its local CP.mdb in the server folder.
void hacerInstalacion(const QString &programa, const QString &servidor, const QString &dsn) {
    crearBaseFamilia(servidor, dsn);
    escribirBasesIni(programa, QStringLiteral("RUTA_DB"), servidor);
    configurarSelectores(servidor);
    configurarVentanaPrincipal(programa);
    // The DSN key is written only for a data source, and last, so the two configuration steps
    // above run before it is set.
    if (!dsn.isEmpty()) escribirBasesIni(programa, QStringLiteral("DSN"), dsn);
}

}  // namespace

}  // namespace demo
