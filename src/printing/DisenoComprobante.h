#pragma once

#include <QString>
#include <cstdint>
#include <span>

// Print layouts: a header row in Comprobantes and one row per field key and copy on the sheet in
// ComprobantesItems, positions in twips. The layout of a voucher comes from its letter; the field
// keys the print run knows, the groups that print them and the way each is looked up.
namespace DisenoComprobante {

// X of an item that is not placed: beyond the right edge of any page.
constexpr int kXNoUbicado = 20000;
// The layout of a layout without items walks this many copies.
constexpr int kCopiasSinItems = 4;
constexpr int kEspacioEntreLineas = 210;  // twips, when the header gives none

// 26 for "A" and "M", 30 for "B" and "C", 28 for "X", 60 for "E"; 0 for any other letter.
int DisenoPorLetra(const QString &letra);

// The rule that chooses among several rows of one key and copy: placed unless at (0, 0) or at
// (20000, 0).
bool EsFilaUbicada(double x, double y);
// What prints: nothing for an item at X 20000 or at (0, 0).
bool EsItemUbicado(double x, double y);

// The copies on one sheet: the highest CopiaCampo of the layout's items in the condition of
// company and branch, 1 when that is empty, 4 without items. Errors reach the caller.
int CopiasPorHoja(int nroDiseno, const QString &filtroEmpresaSucursal);

// HojaAlto and HojaAncho of the layout's header for the current company and branch, in twips; 0
// for an empty value or a missing header. Errors reach the caller.
struct TamanoHoja {
    double alto = 0, ancho = 0;
};
TamanoHoja LeerTamanoHoja(int nroDiseno);

// The body of one copy of a layout, in item twips: from the lowest Y of the placed item columns down
// to the highest placed item below them among the totals, the footer and the electronic block,
// else down to `alto`. Errors reach the caller.
struct CuerpoDiseno {
    double arriba = 0, abajo = 1e9;
};
CuerpoDiseno Cuerpo(int nroDiseno, const QString &filtroEmpresaSucursal, int copia, double alto);

// The groups of field keys, in the order the print run prints them.
enum class GrupoCampos {
    ImagenesYFacturaElectronica,
    Cabecera,
    Cliente,
    TransporteYCondicion,
    Items,
    SumasItems,
    Totales,
    Pie,
};
constexpr int kCantidadGrupos = 8;

// How a key is looked up: positioned (the print run's layout and copy, its label), raw (its own
// label, no layout margins) or raw on the rows of copy 1 whatever the copy printed.
enum class ModoCampo { Posicionado, Crudo, CrudoCopia1 };

struct CampoComprobante {
    QString clave;
    GrupoCampos grupo;
    ModoCampo modo;
};

// CamposComprobante: every key the print run knows (147, the numbered ones one by one), in printing
// order.
std::span<const CampoComprobante> CamposComprobante();

}  // namespace DisenoComprobante
