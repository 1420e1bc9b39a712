#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

// The origin voucher of "De a Un Comprobante" looked up by its number, with its seller, its
// customer and the customer's delivery addresses. Statements run on ConexionPrincipal; their
// failures reach the caller.
namespace ComprobanteOrigen {

// The header and line tables of a voucher type, with the aliases the statements use: quotations
// and orders of sale and purchase (10, 13, 14, 15) in Presupuestos, the other types in Facturas.
struct Tablas {
    QString cabecera;       // "Facturas pre"
    QString lineas;         // "Facturas_Articulos pa"
    QString nombre;         // "Facturas"
    std::int32_t idCampo2;  // of the vouchers' additional-field values: 1 in Facturas, 0 in Presupuestos
};
Tablas TablasDeTipo(std::int32_t tipo);

// What the window gives the look-up: the number as typed, the origin type, company and branch,
// the letter filter (trimmed) and the state filter (0 or less: any state).
struct Busqueda {
    QString numero;
    std::int32_t tipo = 0;
    std::int32_t empresa = 0;
    std::int32_t sucursal = 0;
    QString letra;
    std::int32_t estado = 0;
    // A voucher picked in a list: that one is checked against the rest, never another of the same
    // number.
    std::optional<std::int32_t> nroInterno;
    bool operator==(const Busqueda &) const = default;
};
// The statement of the look-up: one row per line of the matching vouchers. Empty when the number
// is not a whole number, which no voucher has.
QString Sentencia(const Busqueda &busqueda);

// The first row found: the voucher's seller, customer and NroInterno as stored (Null allowed).
struct Encontrado {
    QVariant idVendedor;
    QVariant idCliente;
    QVariant nroInterno;
};
std::optional<Encontrado> Buscar(const Busqueda &busqueda);

// Whether a voucher of the number, type, company, branch and letter exists in any state and was
// processed already (its Siguiente is set): what a look-up that found none was most likely after.
bool YaProcesado(const Busqueda &busqueda);
inline const QString MensajeYaProcesado =
    QStringLiteral("El Comprobante que intenta facturar no existe o ya fue facturado");

// What kept a look-up from finding a voucher, as far as the stored vouchers tell: one line for
// each of number, letter and state that matched no voucher of the type, company and branch (or
// that the voucher has no lines), naming the voucher by `nombreTipo` and its number. Empty when
// nothing of it is known.
QStringList Discrepancias(const Busqueda &busqueda, const QString &nombreTipo);
inline const QString MensajeNoExiste =
    QStringLiteral("El Comprobante no existe. Verifique Numero, Letra y Estado");

// The seller's Numero by its id (a Null id reads as 0); none when the seller has no row.
std::optional<QString> NumeroVendedor(const QVariant &idVendedor);
// The customer's Nombre; none when the customer has no row.
std::optional<QString> NombreCliente(const QVariant &idCliente);

// The seller of the company with that Numero: its name and IdVendedor as text. Sellers are
// numbered, so a text that is not a whole number finds none.
struct Vendedor {
    QString nombre;
    QString id;
};
std::optional<Vendedor> BuscarVendedor(std::int32_t empresa, const QString &numero);

// The delivery addresses of the customer, in the order the list shows them: its Domicilio and
// DomicilioDeposito (empty when the customer has no row), then its value of each additional
// customer field of the company named "DOMICILIOENTREGA..." (empty when it has none).
QStringList DomiciliosEntrega(std::int32_t idCliente, std::int32_t empresa);

// The letter and number of the voucher a search picked, from the table of its type. A Null letter
// reads empty, so the look-up that follows asks for no letter and finds the voucher. None when the
// voucher has no row.
struct Elegido {
    QString letra;
    QString numero;
};
std::optional<Elegido> LetraYNumero(std::int32_t tipo, std::int32_t nroInterno);

}  // namespace ComprobanteOrigen
