#pragma once

#include <span>

// The fixed contents of the demo installation: two companies with two branches each, their
// customers (one per VAT condition and a supplier), sellers and products. The same every run.
namespace demo {

// Clientes.IVA_Tipo codes (table xTipoIva).
namespace TipoIva {
constexpr int ResponsableInscripto = 0, ConsumidorFinal = 1, Exento = 2, NoResponsable = 3, Monotributo = 4,
              ResponsableNoInscripto = 5, NoCategorizado = 6;
}

struct Sucursal {
    int codigo;
    const char *nombre;
    int boca;  // point of sale of its vouchers
};

struct Empresa {
    int codigo;
    const char *nombre;
    const char *cuit;  // ten digits, the check digit is computed
    const char *domicilio;
    const char *localidad;
    int provincia;
    Sucursal sucursales[2];
    int listaPrincipal;
    int listaSecundaria;
    const char *nombreListaSecundaria;
};

struct Cliente {
    int id;
    int empresa;
    const char *numero;
    const char *tipo;  // "C" customer, "P" supplier
    const char *nombre;
    int ivaTipo;
    const char *cuit;  // ten digits, or empty for none
    const char *domicilio;
    const char *localidad;
    const char *cp;
    int provincia;
    const char *telefono;
    const char *mail;
};

struct Vendedor {
    int id;
    int empresa;
    int numero;
    const char *nombre;
    int comisionCentesimos;  // percent times 100
};

struct Producto {
    int id;
    int empresa;
    const char *codigo;
    const char *nombre;
    int rubro;
    const char *impuesto;      // Impuestos.Numero
    long long precioCentavos;  // in the company's main list, without VAT
    long long costoCentavos;
};

struct Impuesto {
    const char *numero;
    int alicuotaMilesimos;  // 21 % = 210
    const char *gne;
};

std::span<const Empresa> empresas();
std::span<const Cliente> clientes();
std::span<const Vendedor> vendedores();
std::span<const Producto> productos();
std::span<const Impuesto> impuestos();

const Producto &producto(int id);
const Impuesto &impuesto(const char *numero);
const Cliente &cliente(int id);
const Vendedor &vendedor(int id);
const Empresa &empresa(int codigo);
// The price of a product in a list: the main list's price, less 10 % in the second list.
long long precioEnLista(const Producto &producto, int idLista);

}  // namespace demo
