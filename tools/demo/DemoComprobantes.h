#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace platform::db {
class Connection;
}

// A demo voucher as the demo files describe it, and the writer of its header, lines and totals.
namespace demo {

struct Linea {
    int producto;
    int cantidad;
    int descuento;  // percent
    int entregado;
};

struct ComprobanteDemo {
    int tipo;
    int empresa;
    int sucursal;
    int numero;
    QDate fecha;
    int cliente;
    int vendedor;
    bool listaSecundaria;
    int condicion;          // 0 Contado, 2 Cuenta Corriente
    int descuentoGeneral;   // percent
    const char *siguiente;  // empty: pending
    const char *obs;
    std::vector<Linea> lineas;
    const char *letraFactura = nullptr;  // the letter of an invoice; origins take theirs from the type
    bool impreso = false;
    const char *ordenCompra = "";
};

// Writes the voucher's header and lines into the table and its "_Articulos" table, with line
// amounts after their discount, the general discount per VAT rate and the VAT of each rate on the
// discounted base. Returns the voucher's amount in centavos.
qint64 escribirComprobante(platform::db::Connection &connection, const QString &tabla, int nroInterno,
                           const ComprobanteDemo &comprobante);

}  // namespace demo
