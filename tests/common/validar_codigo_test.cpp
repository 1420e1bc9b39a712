/*
 * Checks looking up a row by a condition text inside a company: answering whether it exists and
 * describing it in a label, getting its id, and moving a recordset to it. The fixture creates the
 * sellers through its connection and sets the company and branch of the session, which the calls
 * fall back on. Validation lets a database error through to the caller, while positioning turns it
 * into false. Dialogs are scripted, so the tests can count the messages shown.
 */
#include "data/DatosFixture.h"

#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"

#include <QLabel>

namespace ErrorState = platform::ErrorState;

namespace {

// Sellers of two companies; the session stands in company 1, branch 1.
class CodigoValidado : public datostest::DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        ejecutar("CREATE TABLE Vendedores (Codigo LONG, Nombre TEXT(50), Empresa LONG, Sucursal LONG)");
        // The texts are spliced in as the VALUES list, so their quotes come already doubled:
        // 'D''Amico' stores D'Amico. Seller 7 has a Null name and seller 9 belongs to company 2.
        for (const char *fila : {"5, 'Ana', 1, 1", "7, NULL, 1, 1", "8, 'D''Amico', 1, 1", "9, 'Otra', 2, 1"})
            ejecutar(QStringLiteral("INSERT INTO Vendedores (Codigo, Nombre, Empresa, Sucursal) VALUES (%1)")
                         .arg(QLatin1String(fila)));
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
    }

    // Holds the sellers of both companies. A refusal to stand on seller 9 therefore comes from the
    // company filter and not from a row absent from the recordset.
    std::unique_ptr<platform::db::Recordset> todos() {
        auto rs = std::make_unique<platform::db::Recordset>();
        rs->open("SELECT Codigo, Nombre FROM Vendedores ORDER BY Codigo", *compartida,
                 platform::db::CursorType::Static);
        return rs;
    }

    QLabel etiqueta;
};

TEST_F(CodigoValidado, LabelShowsTheDescriptionOrTheMissingThing) {
    struct Caso {
        const char *condicion;
        int empresa;
        bool mensaje;
        bool existe;
        const char *etiqueta;
    };
    // A company of -1 means the one of the session, 1 here: seller 9 is missing with -1, found
    // with 2, and found with -99, which lifts the company filter. The apostrophe of D'Amico
    // reaches the label as an underscore.
    const Caso casos[] = {
        {"Codigo = 5", -1, false, true, "Ana"},
        {"Codigo = 7", -1, false, true, ""},  // a Null description
        {"Codigo = 8", -1, false, true, "D_Amico"},
        {"Codigo = 9", -1, false, false, "Vendedor Inexistente"},  // of another company only
        {"Codigo = 9", 2, false, true, "Otra"},
        {"Codigo = 9", -99, false, true, "Otra"},
        {"Codigo = 4", -1, false, false, "Vendedor Inexistente"},
    };
    for (const Caso &caso : casos) {
        // The label starts each round with another text, so the empty result for code 7 shows that
        // it was written and not merely left alone.
        etiqueta.setText("antes");
        EXPECT_EQ(fnGeneralesADO::ValidarCodigo("Vendedores", "Codigo", caso.condicion, "Nombre", &etiqueta,
                                                "Vendedor", caso.empresa, -1, caso.mensaje),
                  caso.existe)
            << caso.condicion << " " << caso.empresa;
        EXPECT_EQ(etiqueta.text(), caso.etiqueta) << caso.condicion << " " << caso.empresa;
    }
    // With the message switched off, the missing codes are reported in the label alone.
    EXPECT_TRUE(dialogos.shown().empty());
}

// A code that ends in an apostrophe is quoted as 'O''', which also ends in two quotes.
TEST_F(CodigoValidado, CodesEndingInAnApostropheAreFound) {
    // The condition goes by the text column Codigo while the value looked up is the numeric Id, so
    // the two cannot be confused.
    ejecutar("CREATE TABLE Rubros (Id LONG, Codigo TEXT(10), Nombre TEXT(50), Empresa LONG, Sucursal LONG)");
    for (const char *fila :
         {"1, 'O''', 'Apóstrofo', 1, 1", "2, '''''', 'Dos', 1, 1", "3, 'A', 'Letra', 1, 1"})
        ejecutar(QStringLiteral("INSERT INTO Rubros (Id, Codigo, Nombre, Empresa, Sucursal) VALUES (%1)")
                     .arg(QString::fromUtf8(fila)));
    struct Caso {
        const char *condicion;
        int id;
        const char *etiqueta;
    };
    // Six quotes are two delimiters around two doubled apostrophes, so row 2 holds two
    // apostrophes. The literal has to be judged whole: a check for two quotes at the end would
    // take rows 1 and 2 for an empty code.
    const Caso casos[] = {
        {"Codigo = 'O'''", 1, "Apóstrofo"},
        {"Codigo = ''''''", 2, "Dos"},
        {"Codigo = 'A'", 3, "Letra"},
        {"Codigo = ''", -1, "Rubro Inexistente"},  // nothing typed: not looked for
    };
    for (const Caso &caso : casos) {
        // ObtenerId answers -1 when nothing is found, so the id of the table also tells whether
        // ValidarCodigo must answer true.
        EXPECT_EQ(basVornCommon::ObtenerId("Rubros", "Id", caso.condicion, -1, -1), caso.id)
            << caso.condicion;
        EXPECT_EQ(fnGeneralesADO::ValidarCodigo("Rubros", "Id", caso.condicion, "Nombre", &etiqueta, "Rubro",
                                                -1, -1, false),
                  caso.id != -1)
            << caso.condicion;
        EXPECT_EQ(etiqueta.text(), QString::fromUtf8(caso.etiqueta)) << caso.condicion;
    }
}

TEST_F(CodigoValidado, MissingCodeWithTheMessageEmptiesTheLabel) {
    etiqueta.setText("Ana");
    // The answer is queued before the call, because the message is shown while the call runs.
    dialogos.answer(platform::MsgAnswer::Ok);
    EXPECT_FALSE(fnGeneralesADO::ValidarCodigo("Vendedores", "Codigo", "Codigo = 4", "Nombre", &etiqueta,
                                               "Vendedor", -1, -1, true));
    // With the message switched on, the text goes to the dialog and the label is emptied; with it
    // off, the same text would stand in the label.
    EXPECT_EQ(etiqueta.text(), "");
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "Vendedor Inexistente");
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
}

TEST_F(CodigoValidado, EmptyConditionIsFalseAndAMissingTableReachesTheCaller) {
    etiqueta.setText("antes");
    // The empty condition is answered before the table matters: NoExiste raises nothing, the label
    // keeps its text and no message appears, although messages are on.
    EXPECT_FALSE(fnGeneralesADO::ValidarCodigo("NoExiste", "Codigo", "", "Nombre", &etiqueta, "Vendedor", -1,
                                               -1, true));
    EXPECT_EQ(etiqueta.text(), "antes");
    EXPECT_THROW(fnGeneralesADO::ValidarCodigo("NoExiste", "Codigo", "Codigo = 5", "Nombre", &etiqueta,
                                               "Vendedor", -1, -1, true),
                 platform::VbError);
    // The label is optional: with a null one the answer is still given.
    EXPECT_TRUE(fnGeneralesADO::ValidarCodigo("Vendedores", "Codigo", "Codigo = 5", "Nombre", nullptr,
                                              "Vendedor", -1, -1, true));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(CodigoValidado, PositioningStandsOnTheLookedUpRow) {
    auto rs = todos();
    // The condition goes by Nombre but the recordset is placed by Codigo, so the name D'Amico has
    // to lead to code 8.
    EXPECT_TRUE(
        fnGeneralesADO::PosicionarEnId(rs.get(), "Vendedores", "Codigo", "Nombre = 'D''Amico'", -1, -1));
    EXPECT_EQ(rs->field("Codigo").value().toInt(), 8);
    // Codes 7 and 8 both fit in company 1, and the lower one is expected. The recordset stands on
    // 8 at this point, so the search also has to reach rows behind the current one.
    EXPECT_TRUE(fnGeneralesADO::PosicionarEnId(rs.get(), "Vendedores", "Codigo", "Codigo >= 7", -1, -1));
    EXPECT_EQ(rs->field("Codigo").value().toInt(), 7);
}

TEST_F(CodigoValidado, PositioningAnswersFalseInsteadOfFailing) {
    auto rs = todos();
    struct Caso {
        const char *tabla, *campo, *condicion;
        int empresa;
    };
    const Caso casos[] = {{"Vendedores", "Codigo", "Codigo = 9", 1},    // another company
                          {"Vendedores", "Codigo", "Nombre = ''", -1},  // an empty text literal
                          {"NoExiste", "Codigo", "Codigo = 5", -1},
                          {"Vendedores", "NoExiste", "Codigo = 5", -1},
                          {"Vendedores", "Codigo", "Codigo = = 5", -1}};
    for (const Caso &caso : casos) {
        EXPECT_FALSE(fnGeneralesADO::PosicionarEnId(rs.get(), caso.tabla, caso.campo, caso.condicion,
                                                    caso.empresa, -1))
            << caso.tabla << " " << caso.campo << " " << caso.condicion;
        // A missing table, a missing column and a malformed condition raise errors in the
        // database. Positioning absorbs them and leaves no error set for its caller.
        EXPECT_FALSE(ErrorState::isSet()) << caso.condicion;
    }
    // Seller 5 exists in the table, so the next two refusals are due to the recordset: the first
    // is null, the second is open without rows.
    EXPECT_FALSE(fnGeneralesADO::PosicionarEnId(nullptr, "Vendedores", "Codigo", "Codigo = 5", -1, -1));
    auto vacio = std::make_unique<platform::db::Recordset>();
    vacio->open("SELECT Codigo FROM Vendedores WHERE Codigo = 0", *compartida,
                platform::db::CursorType::Static);
    EXPECT_FALSE(fnGeneralesADO::PosicionarEnId(vacio.get(), "Vendedores", "Codigo", "Codigo = 5", -1, -1));
}

}  // namespace
