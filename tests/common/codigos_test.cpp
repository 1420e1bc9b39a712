/*
 * Pins down the fixed tables that turn numeric codes into texts and SQL fragments: voucher types
 * into abbreviations, names, filter conditions and account operations, and sale conditions into
 * names. Each test walks a table of inputs that includes codes outside the known range, because an
 * unknown code gives a blank or empty text instead of an error.
 */
#include "common/basVornCommonCodigos.h"

#include <gtest/gtest.h>

using namespace basVornCommon;

struct TipoCase {
    short tipo;
    const char *abreviatura;
    const char *nombre;
};

TEST(TipoComprobanteTexto, GivesTheAbbreviationOrTheNameOfEveryCode) {
    // Abbreviations repeat: 2 and 7 are both "N/D", 3 and 6 "N/C", 10 and 14 "PRE", 11 and 16
    // "REM", so one can't be turned back into a single code. Unknown codes, with 12 among them,
    // give three spaces and not an empty text.
    const TipoCase cases[] = {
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
        {12, "   ", "   "},
        {17, "   ", "   "},
        {-1, "   ", "   "},
    };
    for (const TipoCase &c : cases) {
        EXPECT_EQ(TipoComprobanteTexto(c.tipo, false), QString::fromUtf8(c.abreviatura)) << c.tipo;
        EXPECT_EQ(TipoComprobanteTexto(c.tipo, true), QString::fromUtf8(c.nombre)) << c.tipo;
    }
}

struct CondicionCase {
    const char *abreviatura;
    // Matters for abbreviations without a condition of their own: false gives them no condition,
    // true gives every type that the others don't cover.
    bool otrosTipos;
    const char *condicion;
};

TEST(CondicionTipoComprobante, BuildsTheConditionOfEachAbbreviation) {
    // Matching is exact, so "n/c" in lower case and " F/C" with a leading space are treated as
    // unknown, just like "REM". The NOT IN list holds the ten codes that the listed abbreviations
    // use.
    const CondicionCase cases[] = {
        {"F/C", false, " Tipo = 0"},
        {"F/V", true, " Tipo = 1"},
        {"N/C", false, " (Tipo = 6 OR Tipo = 3)"},
        {"N/D", false, " (Tipo = 7 OR Tipo = 2)"},
        {"PAG", false, " Tipo = 9"},
        {"COB", false, " Tipo = 8"},
        {"ENT", false, " Tipo = 4"},
        {"SAL", false, " Tipo = 5"},
        {"REM", false, ""},
        {"REM", true, " Tipo NOT IN (0,1,6,3,7,2,9,8,4,5)"},
        {"n/c", false, ""},
        {"n/c", true, " Tipo NOT IN (0,1,6,3,7,2,9,8,4,5)"},
        {" F/C", false, ""},
    };
    for (const CondicionCase &c : cases) {
        // Starts with old text to show that the output is replaced and not appended to, even when
        // the result is empty.
        QString condicion = QStringLiteral("anterior");
        CondicionTipoComprobante(QString::fromUtf8(c.abreviatura), condicion, "Tipo", "OR", c.otrosTipos);
        EXPECT_EQ(condicion, QString::fromUtf8(c.condicion)) << c.abreviatura;
    }
}

TEST(CondicionTipoComprobante, WritesTheColumnAndConnectorAsPassed) {
    QString condicion;
    // Column and connector go into the text unaltered, so a qualified name such as F.Tipo works
    // and the caller answers for a connector that suits the query.
    CondicionTipoComprobante("N/D", condicion, "F.Tipo", "AND", false);
    EXPECT_EQ(condicion, " (F.Tipo = 7 AND F.Tipo = 2)");
}

TEST(OperacionCtaCteDeTipo, MapsDebitsAndCreditsOnly) {
    // The two codes that share "N/D" part here: 7 gives "DP" and 2 gives "DC". Likewise 3 gives
    // "CC" and 6 gives "CP".
    const std::pair<short, const char *> cases[] = {{0, "DP"}, {7, "DP"}, {1, "DC"}, {2, "DC"}, {3, "CC"},
                                                    {6, "CP"}, {8, ""},   {11, ""},  {-1, ""}};
    for (const auto &[tipo, operacion] : cases)
        EXPECT_EQ(OperacionCtaCteDeTipo(tipo), QString::fromUtf8(operacion)) << tipo;
}

TEST(NombreCondicionVenta, NamesTheThreeConditions) {
    const std::pair<long, const char *> cases[] = {
        {0, "Contado"}, {1, "Medios de Pago"}, {2, "Cuenta Corriente"}, {3, ""}, {-1, ""}};
    for (const auto &[codigo, nombre] : cases)
        EXPECT_EQ(NombreCondicionVenta(codigo), QString::fromUtf8(nombre)) << codigo;
}
