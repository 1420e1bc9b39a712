/*
 * Checks the rules and the database reads that decide how a voucher is laid out: the design number
 * for a letter, whether a position counts as placed, the list of printable fields, the copies per
 * sheet and the page size. The first three are plain functions tested by tables of cases. The last
 * two read the layout rows of the fixture, which the tests alter step by step, so the order of the
 * statements matters.
 */
#include "ImpresionFixture.h"

#include "printing/DisenoComprobante.h"

#include <set>

using namespace impresiontest;
using namespace DisenoComprobante;

namespace {

TEST(DisenoPorLetra, MapsTheSixLettersAndRefusesTheRest) {
    const struct {
        const char *letra;
        // The match is exact: a lower case letter, an empty text or two letters give 0, the answer
        // for no design.
        int diseno;
    } casos[] = {{"A", 26}, {"M", 26}, {"B", 30}, {"C", 30}, {"X", 28}, {"E", 60},
                 {"T", 0},  {"R", 0},  {"a", 0},  {"", 0},   {"AB", 0}};
    for (const auto &c : casos) EXPECT_EQ(DisenoPorLetra(QString::fromLatin1(c.letra)), c.diseno) << c.letra;
}

TEST(DisenoComprobante, RowsAndItemsArePlacedByTheirRules) {
    const struct {
        double x, y;
        bool fila, item;
    } casos[] = {{0, 0, false, false}, {20000, 0, false, false}, {20000, 500, true, false},
                 {0, 500, true, true}, {1500, 3000, true, true}, {300, 0, true, true}};
    for (const auto &c : casos) {
        EXPECT_EQ(EsFilaUbicada(c.x, c.y), c.fila) << c.x << "," << c.y;
        EXPECT_EQ(EsItemUbicado(c.x, c.y), c.item) << c.x << "," << c.y;
    }
}

TEST(CamposComprobante, ListsTheKeysOnceInPrintingOrderWithTheirWay) {
    const auto campos = CamposComprobante();
    EXPECT_EQ(campos.size(), 147u);
    std::set<QString> claves;
    int grupo = 0;
    for (const auto &c : campos) {
        EXPECT_TRUE(claves.insert(c.clave).second) << c.clave.toStdString();
        EXPECT_GE(static_cast<int>(c.grupo), grupo) << "groups in printing order: " << c.clave.toStdString();
        grupo = static_cast<int>(c.grupo);
    }
    EXPECT_EQ(campos.front().clave, "IMAGEN");
    EXPECT_EQ(campos.back().clave, "DESGLOSE_IVA");
    const auto modo = [&](const char *clave) {
        for (const auto &c : campos)
            if (c.clave == QLatin1String(clave)) return c.modo;
        // An unknown key fails the test here, so the returned Posicionado cannot hide a misspelt
        // name in the last loop.
        ADD_FAILURE() << clave;
        return ModoCampo::Posicionado;
    };
    for (const char *clave :
         {"IMAGEN", "FACELECIMAGEN", "CAE_MOTIVO", "DOMICILIO_ENTREGA", "LINEA1", "LINEA29", "DESGLOSE_IVA"})
        EXPECT_EQ(modo(clave), ModoCampo::Crudo) << clave;
    for (const char *clave : {"IVANOINSC_PORC", "TOTAL_PERCEPCIONES", "NOMBRE_SUCURSAL"})
        EXPECT_EQ(modo(clave), ModoCampo::CrudoCopia1) << clave;
    for (const char *clave :
         {"FACTELEC_LINEA29", "CLIENTE_CAMPO_ADICIONAL10", "OBS", "TOTALIMP", "IVANOINSC"})
        EXPECT_EQ(modo(clave), ModoCampo::Posicionado) << clave;
    EXPECT_EQ(claves.count(QStringLiteral("LINEA01")), 0u) << "numbers without leading zeros";
}

using Diseno = ImpresionTest;

TEST_F(Diseno, CopiesPerSheetComeFromTheHighestCopyOfTheLayout) {
    const QString filtro = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
    EXPECT_EQ(CopiasPorHoja(26, filtro), 1);
    EXPECT_EQ(CopiasPorHoja(28, filtro), 2);
    EXPECT_EQ(CopiasPorHoja(60, filtro), kCopiasSinItems) << "a layout without items";
    EXPECT_EQ(CopiasPorHoja(26, QStringLiteral(" Empresa = 9  AND Sucursal = 9 ")), kCopiasSinItems);
    // CopiaCampo is left out and so is null, yet the layout now has an item and no longer answers
    // kCopiasSinItems.
    ejecutar(
        "INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], Descripcion) "
        "VALUES (60, 1, 2, 1, 'NOMCLI')");
    EXPECT_EQ(CopiasPorHoja(60, filtro), 1) << "an empty copy number counts as 1";
    // One item raised to copy 3 is enough, as the highest number counts and not how many items
    // carry it.
    ejecutar(
        "UPDATE ComprobantesItems SET CopiaCampo = 3 WHERE NroInterno = 26 AND Descripcion = 'FECHA' AND "
        "Empresa = 1 AND Sucursal = 2");
    EXPECT_EQ(CopiasPorHoja(26, filtro), 3);
}

TEST_F(Diseno, ThePageSizeComesFromTheHeaderOfTheCurrentCompanyAndBranch) {
    const TamanoHoja a4 = LeerTamanoHoja(26);
    EXPECT_EQ(a4.alto, 16838);
    EXPECT_EQ(a4.ancho, 11906);
    ejecutar("UPDATE Comprobantes SET HojaAlto = NULL WHERE NroInterno = 30");
    // A null height and a missing header both read as 0, so the size alone does not tell them
    // apart.
    EXPECT_EQ(LeerTamanoHoja(30).alto, 0);
    EXPECT_EQ(LeerTamanoHoja(60).ancho, 0) << "no header";
}

}  // namespace
