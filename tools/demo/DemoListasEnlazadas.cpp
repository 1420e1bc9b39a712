// The demo price lists that follow the main list of each company (a card surcharge, a delivery
// amount) and the lists priced as the cost plus a margin, with the prices they hold.
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>

namespace demo {

namespace {

const QDateTime kAltaListas(QDate(2026, 11, 2), QTime(9, 0));
constexpr int kUsuario = 1;

// A list that follows a company's main list: its price is the main one plus an amount ("M", in
// centavos) or plus a percentage ("P").
struct ListaEnlazada {
    int id;
    int empresa;
    const char *numero;
    const char *nombre;
    const char *mop;
    long long monto;
};
const ListaEnlazada kEnlazadas[] = {
    {5, 1, "2", "Tarjeta de crédito", "P", 15},
    {6, 1, "3", "Con envío a domicilio", "M", 150000},
    {8, 4, "2", "Tarjeta de crédito", "P", 15},
};

// A list whose prices are the cost plus a margin in percent.
struct ListaConMargen {
    int id;
    int empresa;
    const char *numero;
    const char *nombre;
    int ganancia;
};
const ListaConMargen kConMargen[] = {
    {7, 1, "4", "Costo más margen", 35},
    {9, 4, "3", "Costo más margen", 40},
};

// n / d rounded to a whole number, halves to the even one, as the program rounds prices (d > 0).
long long redondeoPar(long long n, long long d) {
    long long q = n / d;
    const long long r = n % d;
    if (r * 2 > d || (r * 2 == d && q % 2 != 0)) ++q;
    return q;
}

void lista(platform::db::Connection &c, int id, int empresa, const char *numero, const char *nombre) {
    insertar(c, "Listas_Precios",
             {{"IdLista", id},
              {"Numero", numero},
              {"Nombre", QString::fromUtf8(nombre)},
              {"Empresa", empresa},
              {"IvaIncluido", "N"},
              {"Alta", kAltaListas},
              {"FechaALTA", kAltaListas},
              {"UserALTA", kUsuario},
              {"FechaMOD", kAltaListas},
              {"UserMOD", kUsuario}});
}

void precio(platform::db::Connection &c, int lista, const Producto &p, long long centavos, int ganancia) {
    insertar(c, "Precios_Venta",
             {{"IdLista", lista},
              {"IdProducto", p.id},
              {"IdCombinacion", 0},
              {"Precio", importe(centavos)},
              {"Moneda", 1},
              {"AutoManual", ganancia > 0 ? "A" : "M"},
              {"Ganancia", importe(ganancia * 100LL)},
              {"FechaMOD", kAltaListas},
              {"UserMOD", kUsuario}});
}

}  // namespace

void cargarListasEnlazadas(platform::db::Connection &c) {
    for (const ListaEnlazada &l : kEnlazadas) {
        lista(c, l.id, l.empresa, l.numero, l.nombre);
        insertar(c, "ActualizarPreciosVenta",
                 {{"IdLista", empresa(l.empresa).listaPrincipal},
                  {"IdLista2", l.id},
                  {"MoP", l.mop},
                  {"MontoPorc",
                   QLatin1String(l.mop) == QLatin1String("M") ? importe(l.monto) : importe(l.monto * 100)}});
        for (const Producto &p : productos()) {
            if (p.empresa != l.empresa) continue;
            const long long principal = p.precioCentavos;
            precio(c, l.id, p,
                   QLatin1String(l.mop) == QLatin1String("M")
                       ? principal + l.monto
                       : principal + redondeoPar(principal * l.monto, 100),
                   0);
        }
    }
    for (const ListaConMargen &l : kConMargen) {
        lista(c, l.id, l.empresa, l.numero, l.nombre);
        for (const Producto &p : productos())
            if (p.empresa == l.empresa)
                precio(c, l.id, p, p.costoCentavos + redondeoPar(p.costoCentavos * l.ganancia, 100),
                       l.ganancia);
    }
}

}  // namespace demo
