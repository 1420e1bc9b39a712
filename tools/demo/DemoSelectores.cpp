// The demo rows of the selection controls: activities, zones, brands, voucher categories,
// product sub-groups, bank operations and additional fields with values.
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>
#include <QStringList>
#include <vector>

namespace demo {

namespace {

constexpr long kErrorDeAccesoAArchivo = 75;  // VB's "Path/File access error"

// For the names and texts that carry accents; the codes and table names in these lists are plain
// ASCII and are passed as they are.
QVariant texto(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Sets one column in the rows whose key column equals valorClave. It goes straight to the driver
// and not through insertar, so a date passed here would not be moved by diasDesplazados().
void actualizar(platform::db::Connection &c, const QString &tabla, const char *columna, const QVariant &valor,
                const char *clave, const QVariant &valorClave) {
    c.driver().updateRows(tabla, {QString::fromLatin1(columna)}, {valor}, {QString::fromLatin1(clave)},
                          {valorClave});
}

// Codes equal their ids: the lookup dialog filters customers by the typed activity code.
struct Actividad {
    int id;
    int empresa;
    int sucursal;
    // Tells customer activities from supplier ones: "CLIENTES" or "PROVEEDORES".
    const char *tabla;
    const char *nombre;
};
// The ids are referred to by kActividadDeCliente below, so renumbering an activity means changing
// its pairs too. Company 1 uses branches 2 and 3, company 4 branches 5 and 6.
const Actividad kActividades[] = {
    {1, 1, 2, "CLIENTES", "Almacenes y despensas"},
    {2, 1, 2, "CLIENTES", "Instituciones educativas"},
    {3, 1, 3, "CLIENTES", "Particulares"},
    {4, 1, 2, "PROVEEDORES", "Molinos harineros"},
    {5, 1, 2, "PROVEEDORES", "Distribuidoras de bebidas"},
    {6, 4, 5, "CLIENTES", "Bodegas y viñedos"},
    {7, 4, 5, "CLIENTES", "Carpinterías"},
    {8, 4, 6, "CLIENTES", "Fundaciones"},
    {9, 4, 5, "PROVEEDORES", "Acerías"},
};

// The activity of each demo customer and supplier.
const std::pair<int, int> kActividadDeCliente[] = {{1, 1}, {2, 3}, {3, 2}, {5, 3},  {6, 4},
                                                   {7, 6}, {8, 7}, {9, 8}, {11, 7}, {12, 9}};

// Only the activities are inserted here. The customers must already be in Clientes, since they are
// just updated.
void cargarActividades(platform::db::Connection &c) {
    for (const Actividad &a : kActividades)
        insertar(c, "ClientesActividades",
                 {{"IdActividad", a.id},
                  {"Codigo", QString::number(a.id)},
                  {"Nombre", texto(a.nombre)},
                  {"Tabla", a.tabla},
                  {"Empresa", a.empresa},
                  {"Sucursal", a.sucursal}});
    // Suppliers are updated in Clientes as well: the pair {6, 4} gives row 6 the activity "Molinos
    // harineros", which is a supplier one.
    for (const auto &[cliente, actividad] : kActividadDeCliente)
        actualizar(c, "Clientes", "IdActividad", actividad, "IdCliente", cliente);
}

// Zones belong to a company and a branch, brands to a company alone.
void cargarZonasYMarcas(platform::db::Connection &c) {
    struct Zona {
        int id, empresa, sucursal;
        const char *numero, *nombre;
    };
    // Ids are unique over both companies, while Numero starts again in each: zones 1 and 4 both
    // carry number "1".
    const Zona zonas[] = {{1, 1, 2, "1", "Rosario centro"},
                          {2, 1, 2, "2", "Gran Rosario"},
                          {3, 1, 3, "3", "Santa Fe capital"},
                          {4, 4, 5, "1", "Gran Mendoza"},
                          {5, 4, 6, "2", "Sur mendocino"}};
    for (const Zona &z : zonas)
        insertar(c, "Zonas",
                 {{"IdZona", z.id},
                  {"Numero", z.numero},
                  {"Nombre", texto(z.nombre)},
                  {"Empresa", z.empresa},
                  {"Sucursal", z.sucursal}});
    struct Marca {
        int id, empresa;
        const char *codigo, *nombre;
    };
    // As with the zones, the ids run on across the two companies.
    const Marca marcas[] = {{1, 1, "PLA", "Playadito"},     {2, 1, "CAN", "Cañuelas"},
                            {3, 1, "VIL", "Villavicencio"}, {4, 4, "STA", "Stanley"},
                            {5, 4, "BAH", "Bahco"},         {6, 4, "FIS", "Fischer"}};
    for (const Marca &m : marcas)
        insertar(
            c, "Marcas",
            {{"IdMarca", m.id}, {"Codigo", m.codigo}, {"Nombre", texto(m.nombre)}, {"Empresa", m.empresa}});
}

// The categories form a tree of two levels within each company, linked through IdReferencia.
void cargarCategorias(platform::db::Connection &c) {
    struct Categoria {
        int id;
        const char *codigo, *descripcion;
        // The id of the parent category, or -1 for one at the top.
        int referencia, empresa;
    };
    // A parent stands before its children and shares their company: "Almacenes" (2) and
    // "Supermercados" (3) point to "Venta mayorista" (1), "Mostrador" (5) to "Venta minorista"
    // (4). Keep that order when adding rows, so that a parent is in the table before anything
    // refers to it.
    const Categoria categorias[] = {
        {1, "MAY", "Venta mayorista", -1, 1}, {2, "ALM", "Almacenes", 1, 1},
        {3, "SUP", "Supermercados", 1, 1},    {4, "MIN", "Venta minorista", -1, 1},
        {5, "MOS", "Mostrador", 4, 1},        {6, "OBR", "Obras", -1, 4},
        {7, "GRA", "Obras grandes", 6, 4},    {8, "REF", "Refacciones", 6, 4},
        {9, "PAR", "Particulares", -1, 4},
    };
    for (const Categoria &k : categorias)
        insertar(c, "CategoriasFacturas",
                 {{"IdCategoria", k.id},
                  {"Codigo", k.codigo},
                  {"Descripcion", texto(k.descripcion)},
                  {"IdReferencia", k.referencia},
                  {"Empresa", k.empresa}});
}

// Sub-groups of the demo's product groups 1 to 4, and the sub-group of each product.
void cargarSubRubros(platform::db::Connection &c) {
    // Sub-groups are stored in Rubros, the table of the groups themselves, with the group's id in
    // Referencia. Their ids therefore must not repeat one already used by a group.
    struct SubRubro {
        int id;
        const char *nombre;
        int rubro, empresa;
    };
    const SubRubro subRubros[] = {{7, "Infusiones", 1, 1},
                                  {8, "Harinas y aceites", 1, 1},
                                  {9, "Aguas", 2, 1},
                                  {10, "Jugos", 2, 1},
                                  {11, "Herramientas manuales", 3, 4},
                                  {12, "Llaves", 3, 4},
                                  {13, "Tornillería", 4, 4},
                                  {14, "Fijaciones", 4, 4}};
    for (const SubRubro &s : subRubros)
        insertar(c, "Rubros",
                 {{"IdRubro", s.id},
                  {"Nombre", texto(s.nombre)},
                  {"Referencia", s.rubro},
                  {"Empresa", s.empresa}});
    // Pairs of product and sub-group: product 1 goes to "Infusiones" (7), products 2 and 3 to
    // "Harinas y aceites" (8). A product without a pair, such as 6, keeps the SubRubro it had. The
    // products have to be loaded beforehand, because this step only updates them.
    const std::pair<int, int> deProducto[] = {{1, 7},  {2, 8},  {3, 8},  {4, 9},   {5, 10},
                                              {7, 11}, {8, 11}, {9, 12}, {10, 13}, {11, 14}};
    for (const auto &[producto, subRubro] : deProducto)
        actualizar(c, "Productos", "SubRubro", subRubro, "IdProducto", producto);
}

void cargarOperacionesBancarias(platform::db::Connection &c) {
    // The position gives the code, from 1 for "Depósito" to 4 for "Débito automático", so a new
    // name belongs at the end if the existing codes are to stay.
    const char *const operaciones[] = {"Depósito", "Extracción", "Transferencia", "Débito automático"};
    // The bound is written by hand and has to follow the length of the array.
    for (int i = 0; i < 4; ++i)
        insertar(c, "OperacionesBancarias", {{"CodOperacion", i + 1}, {"Nombre", texto(operaciones[i])}});
}

// Delivery addresses of two customers (the main window lists them), a voucher field and a
// product field. The customer field of id 1 is the general demo's.
void cargarCamposAdicionales(platform::db::Connection &c) {
    struct Campo {
        int id;
        const char *tabla, *nombre;
        int orden, empresa;
    };
    // Fields are defined per company, which is why "DOMICILIOENTREGA 1" appears twice: id 2 for
    // company 1 and id 4 for company 4. A value must use the id of its own company's field.
    const Campo campos[] = {{2, "CLIENTES", "DOMICILIOENTREGA 1", 2, 1},
                            {3, "CLIENTES", "DOMICILIOENTREGA 2", 3, 1},
                            {4, "CLIENTES", "DOMICILIOENTREGA 1", 1, 4},
                            {5, "COMPROBANTES", "Orden de compra del cliente", 1, 1},
                            {6, "PRODUCTOS", "Código de barras", 1, 1}};
    for (const Campo &k : campos)
        insertar(c, "Comodines",
                 {{"IdComodin", k.id},
                  {"Tabla", k.tabla},
                  {"Nombre", texto(k.nombre)},
                  {"Obligatorio", "N"},
                  {"PermiteModificar", "S"},
                  {"Orden", k.orden},
                  {"Empresa", k.empresa}});
    // comodin is the id of a field in the list above, and campo is the id of the customer or
    // product that holds the value.
    struct Valor {
        int comodin;
        const char *tabla;
        int campo;
        const char *valor;
    };
    // Customer 1 has two addresses, one under field 2 and one under field 3; customer 3 has one,
    // and customer 7 uses company 4's field. The tabla of a value repeats that of its field. The
    // voucher field, 5, gets no value here.
    const Valor valores[] = {{2, "CLIENTES", 1, "Depósito: Av. Francia 1850, Rosario"},
                             {3, "CLIENTES", 1, "Sucursal Funes: Hipólito Yrigoyen 2100, Funes"},
                             {2, "CLIENTES", 3, "Escuela Nº 1240: Güemes 3120, Santa Fe"},
                             {4, "CLIENTES", 7, "Bodega: Carril Godoy Cruz 1200, Guaymallén"},
                             {6, "PRODUCTOS", 1, "7790387000017"}};
    for (const Valor &v : valores)
        insertar(c, "ComodinesValores",
                 {{"IdComodin", v.comodin},
                  {"Tabla", v.tabla},
                  {"IdCampo", v.campo},
                  {"IdCampo2", 0},
                  {"Valor", texto(v.valor)}});
}

}  // namespace

// Customers and products must be loaded before this call, since two of the steps update them. The
// six steps do not use each other's rows, so their order is free. No transaction is opened here:
// if a step throws, the later ones do not run, and what to do with the rows already written is
// left to the caller.
void cargarSelectores(platform::db::Connection &connection) {
    cargarActividades(connection);
    cargarZonasYMarcas(connection);
    cargarCategorias(connection);
    cargarSubRubros(connection);
    cargarOperacionesBancarias(connection);
    cargarCamposAdicionales(connection);
}

// Works on the ini file in the servidor folder and needs no connection, so it can be called apart
// from cargarSelectores.
void configurarSelectores(const QString &servidor) {
    // The origin search shows its category picker.
    QString falla;
    // A failed write stops the run with the store's own explanation, which falla brings back, as
    // the text of the error.
    if (!platform::IniStore::write(QDir(servidor).filePath(QStringLiteral("Vorn.ini")),
                                   QStringLiteral("Opciones"), QStringLiteral("UsaCategoriasFacturas"),
                                   QStringLiteral("S"), &falla))
        throw platform::VbError(kErrorDeAccesoAArchivo, falla);
}

}  // namespace demo
