#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// The work table Informe of the per-user temporary database that the withholding certificates
// fill with one row for their report: fourteen columns for gross-income tax, twelve (without
// Facturas and MontoImponible) for income tax.
namespace TablaInforme {

// The certificate's own connection to the temporary database.
std::unique_ptr<platform::db::Connection> AbrirTemporal();
// Drops the table; a table that is not there is no failure.
void Eliminar(platform::db::Connection &temporal);
void Crear(platform::db::Connection &temporal, bool conFacturas);

struct Empresa;
struct Proveedor;

// A row's columns and values; texts are cut to their column's width.
class Fila {
public:
    // The columns of the company that withholds and of the supplier withheld from.
    void Partes(const Empresa &empresa, const Proveedor &proveedor);
    void Texto(const QString &columna, const QString &valor);
    void Importe(const QString &columna, const QVariant &valor);
    void Insertar(platform::db::Connection &temporal) const;

private:
    std::vector<std::pair<QString, QString>> m_valores;
};

// The company's name, CUIT and address as the options of the current company and branch hold them.
struct Empresa {
    QString Nombre, CUIT, Domicilio;
};
Empresa LeerEmpresa();
// A supplier's name, CUIT and address; empty texts (and the address labels alone) when missing.
// A blank province code is looked up as -1 when blancoComoMenosUno.
struct Proveedor {
    QString Nombre, CUIT, Domicilio;
};
Proveedor LeerProveedor(std::int32_t IdCliente, bool blancoComoMenosUno);

}  // namespace TablaInforme
