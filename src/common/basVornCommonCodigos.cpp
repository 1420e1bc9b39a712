/*
 * Turns voucher type and sale condition codes into texts and SQL conditions. Two constant tables
 * drive the work: kTipos gives the names, and kCondiciones gives the codes behind each
 * abbreviation that can be selected. The functions keep no state, and an unknown code yields a
 * blank or empty text, not an error.
 */
#include "common/basVornCommonCodigos.h"

#include <QStringList>

namespace basVornCommon {

namespace {

// The code identifies an entry; the abbreviation does not, since N/C, N/D, PRE and REM each appear
// twice.
struct TipoTexto {
    short codigo;
    const char *abreviatura;
    const char *nombre;
};

// Names as stored: without accents, and the purchase invoice in plural.
constexpr TipoTexto kTipos[] = {
    {0, "F/C", "Facturas de Compra"},
    {1, "F/V", "Factura de Venta"},
    {2, "N/D", "Nota de Debito"},
    {3, "N/C", "Nota de Credito"},
    {4, "ENT", "Entrada de Stock"},
    {5, "SAL", "Salida de Stock"},
    {6, "N/C", "Nota de Credito"},
    {7, "N/D", "Nota de Debito"},
    {8, "COB", "Cobranza"},
    {9, "PAG", "Orden de Pago"},
    {10, "PRE", "Presupuesto de Venta"},
    {11, "REM", "Remito de Venta"},
    {13, "PED", "Pedido"},
    {14, "PRE", "Cotizacion de Compra"},
    {15, "O/C", "Orden de Compra"},
    {16, "REM", "Remito de Compra"},
};

// The abbreviations a condition can single out; the credit and debit notes cover a sale type and
// a purchase type each (the second code is -1 for the others).
struct TipoCondicion {
    const char *abreviatura;
    short primero;
    short segundo;
};

// Also the source of the NOT IN list below, so an entry added here leaves the "other types"
// condition as well.
constexpr TipoCondicion kCondiciones[] = {
    {"F/C", 0, -1}, {"F/V", 1, -1}, {"N/C", 6, 3},  {"N/D", 7, 2},
    {"PAG", 9, -1}, {"COB", 8, -1}, {"ENT", 4, -1}, {"SAL", 5, -1},
};

QString igualA(const QString &columna, short codigo) {
    return columna + QStringLiteral(" = ") + QString::number(codigo);
}

}  // namespace

QString TipoComprobanteTexto(short tipoComprobante, bool largo) {
    for (const TipoTexto &t : kTipos)
        if (t.codigo == tipoComprobante) return QString::fromUtf8(largo ? t.nombre : t.abreviatura);
    // Code 12, for example, has no entry; the blanks are as wide as an abbreviation.
    return QStringLiteral("   ");
}

void CondicionTipoComprobante(const QString &abreviatura, QString &condicion, const QString &columna,
                              const QString &conector, bool otrosTipos) {
    for (const TipoCondicion &c : kCondiciones) {
        // The comparison is case-sensitive, so "f/c" falls through to the handling of other
        // abbreviations.
        if (abreviatura != QLatin1String(c.abreviatura)) continue;
        if (c.segundo < 0) {
            condicion = ' ' + igualA(columna, c.primero);
        } else {
            // For "N/C" on column Tipo with connector OR this gives " (Tipo = 6 OR Tipo = 3)". The
            // parentheses keep the pair together when the caller joins further conditions.
            condicion = QStringLiteral(" (") + igualA(columna, c.primero) + ' ' + conector + ' ' +
                        igualA(columna, c.segundo) + ')';
        }
        return;
    }
    if (!otrosTipos) {
        condicion.clear();
        return;
    }
    // Collects both codes of the note entries and skips the -1 fillers, giving " Tipo NOT IN
    // (0,1,6,3,7,2,9,8,4,5)".
    QStringList codigos;
    for (const TipoCondicion &c : kCondiciones) {
        codigos << QString::number(c.primero);
        if (c.segundo >= 0) codigos << QString::number(c.segundo);
    }
    condicion = ' ' + columna + QStringLiteral(" NOT IN (") + codigos.join(',') + ')';
}

// Needs the type code, not its abbreviation: 3 and 6 are both N/C but give "CC" and "CP", and 2
// and 7 are both N/D but give "DC" and "DP".
QString OperacionCtaCteDeTipo(short tipoComprobante) {
    switch (tipoComprobante) {
        case 0:
        case 7:
            return QStringLiteral("DP");
        case 1:
        case 2:
            return QStringLiteral("DC");
        case 3:
            return QStringLiteral("CC");
        case 6:
            return QStringLiteral("CP");
        default:
            return {};
    }
}

QString NombreCondicionVenta(long condicionVenta) {
    switch (condicionVenta) {
        case 0:
            return QStringLiteral("Contado");
        case 1:
            return QStringLiteral("Medios de Pago");
        case 2:
            return QStringLiteral("Cuenta Corriente");
        default:
            return {};
    }
}

}  // namespace basVornCommon
