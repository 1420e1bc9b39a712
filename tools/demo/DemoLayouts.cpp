// Print layouts of the demo: one A4 layout per voucher letter the printer knows (26 for "A", 28 for
// "X", 30 for "B") in every branch, and 60 for "E" in the first company's Santa Fe branch, so the demo can
// print what a run makes. Invoices take a sheet each, with the issuer's block, the voucher's kind in
// words, the body of lines and the totals below it (letter B without a VAT line: its breakdown
// shows the VAT the prices contain); the internal vouchers of letter X print an
// original and a duplicate on one sheet, each on a half page of its own design. Every text keeps
// at least a centimetre from the sheet's edges.
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"

#include <vector>

namespace demo {

namespace {

struct Campo {
    const char *clave;
    int x, y;  // twips from the top left corner of the copy's area
    const char *etiqueta;
    int tamano;
    bool negrita;
    int extra;
    int maximo = 0;  // MaxLenght
};

// The issuer's fixed lines; their texts come from the company.
enum LineaEmisor {
    Nombre = 1,
    Domicilio,
    Cuit,
    IngresosBrutos,
    InicioActividades,
    CondicionIva,
    Copia,
    Aviso
};

constexpr int kFuenteLineas = 8;
// Descriptions wrap at this many characters so they stay left of the discount column.
constexpr int kLargoDescripcion = 40;
// The amount in words splits at a blank within this many characters: it stays left of the totals.
constexpr int kLargoPalabras = 55;
// The reason of an authorised electronic voucher wraps at a blank within this many characters: two
// lines above the CAE, inside the right margin.
constexpr int kLargoMotivo = 100;

// An invoice on a whole A4 sheet. Subtotals print 500 twips (VAT 600) left of their X, with their
// label; the amount of TOTALIMP ends at its X and its label stands in front of it. Lines go down from
// the headings' Y by the line spacing, as far as the first item under them (OBS).
const Campo kFactura[] = {
    {"LINEA1", 700, 700, "", 13, true, 0},
    {"LINEA2", 700, 1050, "", 9, false, 0},
    {"LINEA6", 700, 1300, "", 9, false, 0},
    {"LETRA_ETIQUETA", 5750, 700, " ", 22, true, 0},
    {"TIPO_COMPROBANTE", 6700, 700, "", 12, true, 0},
    {"LINEA7", 9900, 700, "", 10, true, 0},
    {"BOCA_FACTURA", 6700, 1050, "Nº ", 11, true, 0},
    {"NUMERO_FACTURA", 7624, 1050, "-", 11, true, 0},
    {"FECHA", 6700, 1400, "Fecha: ", 9, false, 0},
    {"VENCIMIENTO", 6700, 1650, "Vencimiento: ", 9, false, 0},
    {"LINEA3", 6700, 1900, "", 9, false, 0},
    {"LINEA4", 6700, 2150, "", 9, false, 0},
    {"LINEA5", 6700, 2400, "", 9, false, 0},
    {"NOMCLI", 700, 2900, "Señor(es): ", 10, true, 0},
    {"CODCLI", 8700, 2900, "Cliente Nº ", 9, false, 0},
    {"DOMCLI", 700, 3180, "Domicilio: ", 9, false, 101},
    {"IVACLI", 700, 3430, "IVA: ", 9, false, 0},
    {"CUITCLI", 6700, 3430, "CUIT: ", 9, false, 0},
    {"CONDICIONVENTA", 700, 3680, "Condición de venta: ", 9, false, 0},
    {"VENDEDOR_NOMBRE", 6700, 3680, "Vendedor: ", 9, false, 0},
    {"ORDEN_COMPRA", 700, 3930, "Orden de compra: ", 9, false, 0},
    {"TRANSPORTISTA_NOMBRE", 6700, 3930, "Transporte: ", 9, false, 0},
    {"PRODUCTO", 700, 4250, "Código", kFuenteLineas, false, 0},
    {"CANTIDAD", 2200, 4250, "Cant.", kFuenteLineas, false, 0},
    {"DESCRIPCION", 2400, 4250, "Descripción", kFuenteLineas, false, 0, kLargoDescripcion},
    {"BON", 7000, 4250, "Bon.", kFuenteLineas, false, 0},
    {"PRECIO", 8800, 4250, "Precio", kFuenteLineas, false, 0},
    {"IMPORTE", 11100, 4250, "Importe", kFuenteLineas, false, 0},
    {"OBS", 700, 12350, " ", kFuenteLineas, false, 0},
    {"SONPESOS1", 700, 12750, "Son: ", kFuenteLineas, false, kLargoPalabras},
    {"SONPESOS2", 700, 12950, " ", kFuenteLineas, false, 0},
    {"DESGLOSE_IVA", 700, 13300, "Desglose de IVA", kFuenteLineas, false, 0},
    {"SUBTOTAL1", 8500, 12750, "Subtotal: ", 9, false, 0},
    {"DESCUENTO_MONTO", 11100, 13000, "Descuento: ", 9, false, 0},
    {"SUBTOTAL2", 8500, 13250, "Neto: ", 9, false, 0},
    {"IVAINSC", 8600, 13500, "IVA: ", 9, false, 0},
    {"IVANOINSC", 8000, 13750, "IVA R.N.I.: ", 9, false, 0},
    {"TOTAL_PERCEPCIONES", 8500, 14000, "Percepciones: ", 9, false, 0},
    {"TOTALIMP", 10100, 14350, "Total: ", 11, true, 0},
    {"CAE_MOTIVO", 700, 14700, "Motivo: ", kFuenteLineas, false, 0, kLargoMotivo},
    {"CAE", 700, 15250, "CAE Nº: ", 9, false, 0},
    {"CAE_VENCIMIENTO", 5000, 15250, "Vencimiento CAE: ", 9, false, 0},
    {"CAE_CODBARRAS", 700, 15550, " ", 16, false, 0},
    {"CAE_CODBARRAS_NUMERO", 700, 16050, " ", kFuenteLineas, false, 0},
};

// A letter-B invoice: the prices carry the VAT, so no VAT line beside the total (it would read 0,00)
// and no net; the VAT the prices contain is shown by rate under a heading of its own. The
// perceptions and the total close up under the discount.
std::vector<Campo> facturaB() {
    std::vector<Campo> campos;
    for (const Campo &c : kFactura) {
        const QLatin1String clave(c.clave);
        if (clave == QLatin1String("IVAINSC") || clave == QLatin1String("IVANOINSC") ||
            clave == QLatin1String("SUBTOTAL2"))
            continue;
        campos.push_back(c);
        if (clave == QLatin1String("DESGLOSE_IVA")) campos.back().etiqueta = "IVA contenido en los precios";
        if (clave == QLatin1String("TOTAL_PERCEPCIONES")) campos.back().y = 13250;
        if (clave == QLatin1String("TOTALIMP")) campos.back().y = 13600;
    }
    return campos;
}

// An internal voucher of letter X on half a sheet: no VAT and no electronic block.
const Campo kInterno[] = {
    {"LINEA1", 700, 600, "", 12, true, 0},
    {"LINEA2", 700, 900, "", kFuenteLineas, false, 0},
    {"LINEA8", 700, 1120, "", kFuenteLineas, true, 0},
    {"LETRA_ETIQUETA", 5750, 600, " ", 20, true, 0},
    {"TIPO_COMPROBANTE", 6700, 600, "", 11, true, 0},
    {"LINEA7", 9900, 600, "", 10, true, 0},
    {"BOCA_FACTURA", 6700, 900, "Nº ", 10, true, 0},
    {"NUMERO_FACTURA", 7540, 900, "-", 10, true, 0},
    {"FECHA", 6700, 1150, "Fecha: ", 9, false, 0},
    {"NOMCLI", 700, 1500, "Señor(es): ", 9, true, 0},
    {"CODCLI", 8700, 1500, "Cliente Nº ", 9, false, 0},
    {"DOMCLI", 700, 1750, "Domicilio: ", 9, false, 101},
    {"CONDICIONVENTA", 700, 2000, "Condición de venta: ", 9, false, 0},
    {"VENDEDOR_NOMBRE", 6700, 2000, "Vendedor: ", 9, false, 0},
    {"PRODUCTO", 700, 2250, "Código", kFuenteLineas, false, 0},
    {"CANTIDAD", 2200, 2250, "Cant.", kFuenteLineas, false, 0},
    {"DESCRIPCION", 2400, 2250, "Descripción", kFuenteLineas, false, 0, kLargoDescripcion},
    {"BON", 7000, 2250, "Bon.", kFuenteLineas, false, 0},
    {"PRECIO", 8800, 2250, "Precio", kFuenteLineas, false, 0},
    {"IMPORTE", 11100, 2250, "Importe", kFuenteLineas, false, 0},
    {"OBS", 700, 6500, " ", kFuenteLineas, false, 0},
    {"SONPESOS1", 700, 6800, "Son: ", kFuenteLineas, false, kLargoPalabras},
    {"SONPESOS2", 700, 7000, " ", kFuenteLineas, false, 0},
    {"SUBTOTAL1", 8500, 6800, "Subtotal: ", 9, false, 0},
    {"DESCUENTO_MONTO", 11100, 7050, "Descuento: ", 9, false, 0},
    {"TOTALIMP", 10100, 7400, "Total: ", 11, true, 0},
};

constexpr int kHojaAlto = 16838, kHojaAncho = 11906;  // A4
constexpr int kDisenoX = 28, kDisenoB = 30;
// Only the Santa Fe branch of the first company issues invoices of letter E.
constexpr int kDisenoE = 60, kEmpresaE = 1, kSucursalE = 3;

QString cuitConGuiones(const Empresa &e) {
    const QString c = cuit(QString::fromLatin1(e.cuit)).remove(QLatin1Char('-'));
    return c.left(2) + QLatin1Char('-') + c.mid(2, 8) + QLatin1Char('-') + c.mid(10);
}

// The text of the issuer's fixed line n on the copy.
QString textoEmisor(int n, const Empresa &e, int copia) {
    switch (n) {
        case Nombre:
            return QString::fromUtf8(e.nombre);
        case Domicilio:
            return QString::fromUtf8(e.domicilio) + QStringLiteral(" - ") + QString::fromUtf8(e.localidad);
        case Cuit:
            return QStringLiteral("CUIT: ") + cuitConGuiones(e);
        case IngresosBrutos:
            return QStringLiteral("Ingresos Brutos: ") + cuitConGuiones(e);
        case InicioActividades:
            return QStringLiteral("Inicio de actividades: 01/03/2008");
        case CondicionIva:
            return QStringLiteral("IVA Responsable Inscripto");
        case Copia:
            return copia == 1 ? QStringLiteral("ORIGINAL") : QStringLiteral("DUPLICADO");
        case Aviso:
            return QStringLiteral("DOCUMENTO NO VÁLIDO COMO FACTURA");
        default:
            return {};
    }
}

void insertarCampo(platform::db::Connection &c, int numero, const Empresa &e, const Sucursal &s, int index,
                   const Campo &campo, int copia, int desplazamientoY) {
    const QString clave = QString::fromLatin1(campo.clave);
    QString etiqueta = QString::fromUtf8(campo.etiqueta);
    if (clave.startsWith(QLatin1String("LINEA"))) etiqueta = textoEmisor(clave.mid(5).toInt(), e, copia);
    insertar(c, "ComprobantesItems",
             {{"NroInterno", numero},
              {"Empresa", e.codigo},
              {"Sucursal", s.codigo},
              {"Index", index},
              {"Descripcion", clave},
              {"X", campo.x},
              {"Y", campo.y + desplazamientoY},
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
              {"Etiqueta", etiqueta},
              {"CopiaCampo", copia},
              {"Decimales", 2},
              {"MaxLenght", campo.maximo}});
}

}  // namespace

void cargarDisenos(platform::db::Connection &c) {
    const std::pair<int, const char *> disenos[] = {
        {26, "Factura A"}, {kDisenoX, "Comprobante X"}, {kDisenoB, "Factura B"}, {kDisenoE, "Factura E"}};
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
                const bool interno = numero == kDisenoX;
                const int copias = interno ? 2 : 1;
                const std::vector<Campo> campos =
                    interno              ? std::vector<Campo>(std::begin(kInterno), std::end(kInterno))
                    : numero == kDisenoB ? facturaB()
                                         : std::vector<Campo>(std::begin(kFactura), std::end(kFactura));
                int index = 0;
                for (int copia = 1; copia <= copias; ++copia) {
                    const int desplazamiento = (copia - 1) * kHojaAlto / 2;
                    for (const Campo &campo : campos)
                        insertarCampo(c, numero, e, s, ++index, campo, copia, desplazamiento);
                }
            }
}

}  // namespace demo
