#pragma once

#include <QDate>
#include <vector>

// The vouchers of the demo as data: the pending origins (DemoVouchers.cpp), the chains of
// vouchers made from one another (DemoCadenas.cpp) and the invoices to print (DemoFacturas.cpp),
// written by one writer.
namespace demo {

constexpr int kFactura = 1, kPresupuesto = 10, kRemito = 11, kPedido = 13;

struct Linea {
    int producto;
    int cantidad;
    int descuento;  // percent
    int entregado;
};

// Another voucher of the demo by type, company, branch and number; number 0 names none.
struct Referencia {
    int tipo = 0;
    int empresa = 0;
    int sucursal = 0;
    int numero = 0;
};

struct Origen {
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
    Referencia desde = {};        // Anterior: the voucher it was made from
    Referencia hacia = {};        // Siguiente, in place of the text above: the invoice made from it
    const char *letra = nullptr;  // when not the type's own ("A" for invoices, "R" for delivery notes)
    bool impreso = false;         // YaSeImprimio
    const char *ordenCompra = "";
    const char *cae = "";  // an electronic invoice's authorisation code, with its expiry
    QDate caeVencimiento = {};
};

// Delivery notes and invoices made from the demo's orders, for the chain of vouchers.
std::vector<Origen> comprobantesEncadenados();
// Invoices issued and waiting to be printed, or printed already.
std::vector<Origen> facturasParaImprimir();
// Pending orders of Santa Fe for the two destination rows: odd quantities of category M, and one
// order with the surcharge.
std::vector<Origen> pedidosDosFilas();

}  // namespace demo
