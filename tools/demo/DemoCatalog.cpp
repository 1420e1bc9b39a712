/*
 * Holds the demo's master data in constant arrays and hands it out in two ways: whole, as spans
 * for loops, and row by row, through lookups by key. The lookups all end in one linear search that
 * returns a reference into the array, so results stay valid for the whole run and are never
 * copies. A key that is not there throws instead of returning an empty row. Rows refer to each
 * other by plain numbers, which nothing checks until a lookup is made.
 */
#include "demo/DemoCatalog.h"

#include "demo/DemoRows.h"

#include <cstring>
#include <stdexcept>

namespace demo {

namespace {

// Branch codes and price list numbers do not repeat between companies, which lets precioEnLista
// tell a list by its number alone. The order of the branches matters too: the ledgers keep a
// company's accounts in the first one.
const Empresa kEmpresas[] = {
    {1,
     "Distribuidora del Litoral S.A.",
     "3071045823",
     "Bv. Oroño 1450",
     "Rosario",
     4,
     {{2, "Casa Central Rosario", 1}, {3, "Sucursal Santa Fe", 2}},
     1,
     2,
     "Mayorista"},
    {4,
     "Ferretería Los Andes S.R.L.",
     "3070918264",
     "Av. San Martín 2375",
     "Mendoza",
     5,
     {{5, "Mendoza Centro", 1}, {6, "San Rafael", 2}},
     3,
     4,
     "Gremio"},
};

// The id is unique over both companies, while the account number starts again in each: "1001"
// exists in company 1 and in company 4. Look customers up by id.
const Cliente kClientes[] = {
    {1, 1, "1001", "C", "Almacén Don Tito S.R.L.", TipoIva::ResponsableInscripto, "3071234567",
     "Av. Pellegrini 2250", "Rosario", "2000", 4, "0341 448-1122", "compras@dontito.com.ar"},
    {2, 1, "1002", "C", "María José Giménez", TipoIva::Monotributo, "2728456123", "Córdoba 1875 6º B",
     "Rosario", "2000", 4, "0341 15 555-2030", "mjgimenez@correo.com.ar"},
    {3, 1, "1003", "C", "Asociación Cooperadora Escuela Nº 1240", TipoIva::Exento, "3069874512",
     "Güemes 3120", "Santa Fe", "3000", 4, "0342 456-7788", "cooperadora1240@escuelas.edu.ar"},
    {4, 1, "1004", "C", "Consumidor Final", TipoIva::ConsumidorFinal, "", "", "Rosario", "2000", 4, "", ""},
    {5, 1, "1005", "C", "Héctor Ramón Peña", TipoIva::ResponsableNoInscripto, "2016789432",
     "San Jerónimo 845", "Santa Fe", "3000", 4, "0342 15 411-9087", ""},
    {6, 1, "2001", "P", "Molinos Cañuelas del Paraná S.A.", TipoIva::ResponsableInscripto, "3050012345",
     "Ruta 11 km 452", "San Lorenzo", "2200", 4, "03476 42-1000", "ventas@molinosparana.com.ar"},
    {7, 4, "1001", "C", "Bodega y Viñedos Güemes S.A.", TipoIva::ResponsableInscripto, "3070555123",
     "Carril Godoy Cruz 1200", "Guaymallén", "5521", 5, "0261 431-5500", "mantenimiento@bodegaguemes.com.ar"},
    {8, 4, "1002", "C", "Ramiro Álvarez", TipoIva::Monotributo, "2031456789", "Pedro Molina 655", "Mendoza",
     "5500", 5, "0261 15 620-4411", "ramiroalvarez.carpinteria@correo.com.ar"},
    {9, 4, "1003", "C", "Fundación Educar Cuyo", TipoIva::Exento, "3071122334", "Belgrano 1020", "San Rafael",
     "5600", 5, "0260 442-3300", "administracion@educarcuyo.org.ar"},
    {10, 4, "1004", "C", "Consumidor Final", TipoIva::ConsumidorFinal, "", "", "Mendoza", "5500", 5, "", ""},
    {11, 4, "1005", "C", "Sofía Núñez", TipoIva::ResponsableNoInscripto, "2729876543", "Las Heras 380",
     "San Rafael", "5600", 5, "0260 15 455-7812", ""},
    {12, 4, "2001", "P", "Aceros y Herramientas del Plata S.A.", TipoIva::ResponsableInscripto, "3058765432",
     "Av. Gral. Paz 10500", "Ciudad Autónoma de Buenos Aires", "1408", 2, "011 4644-9000",
     "pedidos@acerosdelplata.com.ar"},
};

// The seller's number restarts in each company, the id does not. A commission of 300 is 3 percent.
const Vendedor kVendedores[] = {
    {1, 1, 1, "Julián Benítez", 300},
    {2, 1, 2, "Carolina Ibáñez", 250},
    {3, 4, 1, "Martín Quiroga", 300},
    {4, 4, 2, "Lucía Fernández", 200},
};

// Each cost is 70 percent of its price, as in 285000 and 199500 for the first row. The tax column
// must match a numero in kImpuestos as text.
const Producto kProductos[] = {
    {1, 1, "ALM001", "Yerba mate suave 1 kg", 1, "1", 285000, 199500},
    {2, 1, "ALM002", "Harina de trigo 000 1 kg", 1, "2", 98000, 68600},
    {3, 1, "ALM003", "Aceite de girasol 1,5 l", 1, "2", 315000, 220500},
    {4, 1, "BEB001", "Agua mineral sin gas 2 l", 2, "1", 120000, 84000},
    {5, 1, "BEB002", "Jugo de naranja exprimido 1 l", 2, "1", 240000, 168000},
    {6, 1, "LIB001", "Libro: Recetas de la abuela", 5, "3", 1550000, 1085000},
    {7, 4, "HER001", "Martillo carpintero 25 mm", 3, "1", 1280000, 896000},
    {8, 4, "HER002", "Destornillador Phillips Nº 2", 3, "1", 435000, 304500},
    {9, 4, "HER003", "Llave ajustable 250 mm", 3, "1", 1890000, 1323000},
    {10, 4, "BUL001", "Tornillo autoperforante 8 x 25 mm (caja × 100)", 4, "1", 670000, 469000},
    {11, 4, "BUL002", "Tarugo de nailon Nº 8 (bolsa × 50)", 4, "2", 215000, 150500},
    {12, 4, "LIB002", "Manual práctico de carpintería", 6, "3", 2200000, 1540000},
};

const Impuesto kImpuestos[] = {
    {"1", 210, "G"},
    {"2", 105, "G"},
    {"3", 0, "E"},
    {"4", 270, "G"},
};

// The first match wins, so keys must be unique. The exception carries only the kind of row sought,
// not the key. T is deduced from a span, which is why callers pass the accessors' result and not
// the raw arrays.
template <typename T, typename Key, typename Match>
const T &buscar(std::span<const T> filas, Key clave, Match coincide, const char *que) {
    for (const T &fila : filas)
        if (coincide(fila, clave)) return fila;
    throw std::out_of_range(que);
}

// The pointer to member picks the key field, so one search serves tables keyed by id and the
// companies, keyed by codigo.
template <typename T>
const T &porId(std::span<const T> filas, int T::*campo, int id, const char *que) {
    return buscar(
        filas, id, [campo](const T &fila, int clave) { return fila.*campo == clave; }, que);
}

}  // namespace

// The span takes its length from the array, so a new row reaches every loop without a count to
// update.
std::span<const Empresa> empresas() {
    return kEmpresas;
}
std::span<const Cliente> clientes() {
    return kClientes;
}
std::span<const Vendedor> vendedores() {
    return kVendedores;
}
std::span<const Producto> productos() {
    return kProductos;
}
std::span<const Impuesto> impuestos() {
    return kImpuestos;
}

const Producto &producto(int id) {
    return porId(productos(), &Producto::id, id, "producto");
}
const Cliente &cliente(int id) {
    return porId(clientes(), &Cliente::id, id, "cliente");
}
const Vendedor &vendedor(int id) {
    return porId(vendedores(), &Vendedor::id, id, "vendedor");
}
const Empresa &empresa(int codigo) {
    return porId(empresas(), &Empresa::codigo, codigo, "empresa");
}

// Compared with strcmp because the key is a C string: == would compare addresses. The argument
// must not be null.
const Impuesto &impuesto(const char *numero) {
    return buscar(
        impuestos(), numero, [](const Impuesto &i, const char *n) { return std::strcmp(i.numero, n) == 0; },
        "impuesto");
}

// Product 1 in list 2 gives 285000 * 90 / 100 = 256500 centavos. Any number other than the
// company's second list gives the full price, even another company's list: product 1 in list 4 is
// still 285000.
long long precioEnLista(const Producto &producto, int idLista) {
    if (empresa(producto.empresa).listaSecundaria == idLista)
        return dividirRedondeando(producto.precioCentavos * 90, 100);
    return producto.precioCentavos;
}

}  // namespace demo
