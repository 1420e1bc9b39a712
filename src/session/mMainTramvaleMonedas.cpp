/*
 * Translates currency codes through a switch, and module numbers and names through one constant
 * table. Both module lookups walk the table from the start, so they stay each other's inverse only
 * as long as no number and no name appears twice.
 */
#include "session/mMainTramvaleMonedas.h"

namespace mMainTramvale {

namespace {

// Both lookups decode nombre as UTF-8, which the accented names need.
struct Modulo {
    int indice;
    const char *nombre;
};

// In number order: the first equal name wins. Modules 4 and 62 are customer-specific and 54, 67
// and 68 editions of the family; they keep names of their own that no other module uses.
constexpr Modulo kModulos[] = {
    {1, "Maneja Stock"},
    {2, "Maneja Cta Cte"},
    {3, "Remitos"},
    {4, "Modulo Especial Cliente A"},
    {5, "Maneja Depositos"},
    {6, "Solo Stock"},
    {7, "Maneja Vendedores"},
    {8, "Elegir Base de datos"},
    {9, "Maneja Transportistas"},
    {10, "No usar IVA"},
    {11, "Maneja Compras"},
    {12, "Manejar Unidades"},
    {13, "Porcentajes Combinados"},
    {14, "Maneja Zonas"},
    {15, ""},
    {16, "Vencimientos Unicos"},
    {17, "Vencimientos Multiples"},
    {18, "Bonificacion por Articulo"},
    {19, "Clientes ocasionales"},
    {20, "Cobranza efectivo automatica"},
    {21, "Carta de porte"},
    {22, "Maneja cheques"},
    {23, "Maneja Codigo de barras"},
    {24, "Maneja Rubros"},
    {25, "Genera Cod Producto"},
    {26, "Configurar facturas"},
    {27, "Libros IVA"},
    {28, "Impresion facturas x rango"},
    {29, "Informe totales facturacion"},
    {30, "Maneja precio de costo"},
    {31, "Maneja notas de credito ventas"},
    {32, "Toolbar"},
    {33, "Controladora Fiscal"},
    {34, "Cantidad X Unidad"},
    {35, "Multiples Empresas"},
    {36, "Menu Intuituvo"},
    {37, "Caja Diaria"},
    {38, "Restaurant"},
    {41, "Imagen del Producto"},
    {42, "Nuevo Automatico al Grabar Factura"},
    {43, "Menejar Tarjetas de Crédito"},
    {44, "Login de Usuario"},
    {45, "Producto Generico"},
    {46, "Presupuestos"},
    {47, "Enlace con Contabilidad"},
    {48, "Productos Armados"},
    {49, "Monousuario"},
    {50, "Transferencias entre Locales"},
    {51, "Casa Central"},
    {52, "Módulo de Bancos"},
    {53, "Plan Cuotas"},
    {54, "Edicion Familia 54"},
    {55, "Cuotas, Punitorios y Abonos"},
    {57, "Servicio Técnico"},
    {59, "Pago Fácil"},
    {60, "Números de Serie"},
    {61, "Despachos"},
    {62, "Modulo Especial Cliente B"},
    {66, "Enlace Contable"},
    {67, "Edicion Familia 67"},
    {68, "Edicion Familia 68"},
};

}  // namespace

// An unknown code raises no error; the caller can tell it by the empty result.
QString NombreMoneda(long codigoMoneda) {
    switch (codigoMoneda) {
        case 1:
            return QStringLiteral("Pesos");
        case 2:
            return QStringLiteral("Dólares");
        case 3:
            return QStringLiteral("Euros");
        default:
            return {};
    }
}

// The spelling in the table is itself the key: "Remitos" gives 3 but "remitos" gives 0, and
// changing one accent in a name makes callers that pass the old form get 0.
int IndiceModulo(const QString &nombreModulo) {
    for (const Modulo &m : kModulos)
        if (nombreModulo == QString::fromUtf8(m.nombre)) return m.indice;
    // 0 can mean "not found" because the table's numbers start at 1.
    return 0;
}

// The number is searched for, not used as a position, because the numbering has gaps: 39, 40, 56,
// 58 and 63 to 65 are absent, so 41 comes right after 38.
QString NombreModulo(int indice) {
    for (const Modulo &m : kModulos)
        if (m.indice == indice) return QString::fromUtf8(m.nombre);
    return {};
}

}  // namespace mMainTramvale
