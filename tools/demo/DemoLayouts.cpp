// Print layouts of the demo: one A4 layout per voucher letter the printer knows (26 for "A", 28 for
// "X", 30 for "B") in every branch, and 60 for "E" in the first company's Santa Fe branch, so the demo can
// print what a run makes. Invoices take a sheet each; the internal vouchers of letter X print an original and
// a duplicate on one sheet, each on a half page.
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"

namespace demo {

namespace {

struct Campo {
    const char *clave;
    int x, y;  // twips from the page's top left corner
    const char *etiqueta;
    int tamano;
    bool negrita;
    int extra;
};

// Header, customer, item columns (lines go down from their Y), totals, footer and the electronic
// block. Subtotals and VAT print from 500 (600) twips left of their X; the amount of TOTALIMP ends at
// its X with its label in front.
const Campo kCampos[] = {
    {"LETRA_ETIQUETA", 5700, 700, " ", 20, true, 0},
    {"BOCA_FACTURA", 8200, 900, "Nº ", 11, true, 0},
    {"NUMERO_FACTURA", 9100, 900, "-", 11, true, 0},
    {"FECHA", 8200, 1300, "Fecha: ", 10, false, 0},
    {"VENCIMIENTO", 8200, 1600, "Vencimiento: ", 10, false, 0},
    {"NOMCLI", 900, 2700, "Señor(es): ", 10, true, 0},
    {"CODCLI", 8200, 2700, "Cliente Nº ", 10, false, 0},
    {"DOMCLI", 900, 3000, "Domicilio: ", 10, false, 101},
    {"IVACLI", 900, 3300, "IVA: ", 10, false, 0},
    {"CUITCLI", 6000, 3300, "CUIT: ", 10, false, 0},
    {"CONDICIONVENTA", 900, 3600, "Condición de venta: ", 10, false, 0},
    {"VENDEDOR_NOMBRE", 6000, 3600, "Vendedor: ", 10, false, 0},
    {"ORDEN_COMPRA", 900, 3900, "Orden de compra: ", 10, false, 0},
    {"TRANSPORTISTA_NOMBRE", 6000, 3900, "Transporte: ", 10, false, 0},
    {"PRODUCTO", 900, 4600, "Código", 9, false, 0},
    {"CANTIDAD", 2500, 4600, "Cant.", 9, false, 0},
    {"DESCRIPCION", 3400, 4600, "Descripción", 9, false, 0},
    {"BON", 7600, 4600, "Bon.", 9, false, 0},
    {"PRECIO", 9000, 4600, "Precio", 9, false, 0},
    {"IMPORTE", 10700, 4600, "Importe", 9, false, 0},
    {"SUBTOTAL1", 8700, 13700, "Subtotal: ", 10, false, 0},
    {"DESCUENTO_MONTO", 10700, 13950, "Descuento: ", 10, false, 0},
    {"SUBTOTAL2", 8700, 14200, "Neto: ", 10, false, 0},
    {"IVAINSC_PORC", 8700, 14450, "Alícuota IVA: ", 10, false, 0},
    {"IVAINSC", 8800, 14700, "IVA: ", 10, false, 0},
    {"IVANOINSC", 8200, 14950, "IVA R.N.I.: ", 10, false, 0},
    {"TOTALIMP", 10700, 15200, "Total: ", 11, true, 0},
    {"SONPESOS1", 900, 13700, "Son: ", 9, false, 70},
    {"SONPESOS2", 900, 13950, " ", 9, false, 0},
    {"OBS", 900, 14250, " ", 9, false, 0},
    {"DESGLOSE_IVA", 900, 14800, "Desglose de IVA", 9, false, 0},
    {"CAE", 900, 15750, "CAE Nº: ", 9, false, 0},
    {"CAE_VENCIMIENTO", 4600, 15750, "Vencimiento CAE: ", 9, false, 0},
    {"CAE_CODBARRAS", 900, 16000, " ", 18, false, 0},
    {"CAE_CODBARRAS_NUMERO", 900, 16450, " ", 8, false, 0},
};

constexpr int kHojaAlto = 16838, kHojaAncho = 11906;  // A4
constexpr int kDisenoX = 28;
// Only the Santa Fe branch of the first company issues invoices of letter E.
constexpr int kDisenoE = 60, kEmpresaE = 1, kSucursalE = 3;

}  // namespace

void cargarDisenos(platform::db::Connection &c) {
    const std::pair<int, const char *> disenos[] = {
        {26, "Factura A"}, {28, "Comprobante X"}, {30, "Factura B"}, {kDisenoE, "Factura E"}};
    for (const Empresa &e : empresas())
        for (const Sucursal &s : e.sucursales)
            for (const auto &[numero, nombre] : disenos) {
                if (numero == kDisenoE && (e.codigo != kEmpresaE || s.codigo != kSucursalE)) continue;
                insertar(c, "Comprobantes",
                         {{"NroInterno", numero},
                          {"Empresa", e.codigo},
                          {"Sucursal", s.codigo},
                          {"Descripcion", QString::fromUtf8(nombre)},
                          {"HojaAlto", kHojaAlto},
                          {"HojaAncho", kHojaAncho},
                          {"MargenTop", 0},
                          {"MargenLeft", 0},
                          {"EspacioEntreLineas", 240},
                          {"AgruparProductos", false}});
                const int copias = numero == kDisenoX ? 2 : 1;
                int index = 0;
                for (int copia = 1; copia <= copias; ++copia)
                    for (const Campo &campo : kCampos)
                        insertar(c, "ComprobantesItems",
                                 {{"NroInterno", numero},
                                  {"Empresa", e.codigo},
                                  {"Sucursal", s.codigo},
                                  {"Index", ++index},
                                  {"Descripcion", campo.clave},
                                  {"X", campo.x},
                                  {"Y", copias == 1 ? campo.y : campo.y / 2 + (copia - 1) * kHojaAlto / 2},
                                  {"Visible", true},
                                  {"FontName", "Courier New"},
                                  {"FontSize", campo.tamano},
                                  {"FontBold", campo.negrita},
                                  {"FontItalic", false},
                                  {"FontStrikethru", false},
                                  {"FontUnderline", false},
                                  {"CabeceraDetalle", "CABECERA"},
                                  {"BackColor", 16777215},
                                  {"Mover", false},
                                  {"Extra", campo.extra},
                                  {"Etiqueta", QString::fromUtf8(campo.etiqueta)},
                                  {"CopiaCampo", copia},
                                  {"Decimales", 2},
                                  {"MaxLenght", 0}});
            }
}

}  // namespace demo
