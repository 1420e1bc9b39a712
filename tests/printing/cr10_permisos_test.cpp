/*
 * Checks two things against a test database: which print, export and mail controls of the shared
 * CR10 window the current group may use, and how clsCodBarras turns texts such as "2;5" into a
 * start and a length and back. The rights tests insert rows first and then build the window,
 * because the expected state is that of a freshly built CR10. The bar code tests seed or read the
 * Opciones row of company 1, branch 1. Both fixtures run once on Jet and once on MySql; the
 * GetValues test at the end needs no database.
 */
#include "ReporteFixture.h"

#include "printing/clsCodBarras.h"

#include <QAction>
#include <QPushButton>

using namespace reportetest;

namespace {

// The position is the contract: entry i is stored as IdPermiso 100 + i and compared with element i
// of habilitados. Moving a right here without moving its control there makes the tests check the
// wrong pair.
const char *const kDerechos[] = {
    "Informes (No permitir imprimir)",
    "Informes (No permitir exportar a Excel)",
    "Informes (No permitir exportar a Word)",
    "Informes (No permitir exportar a PDF)",
    "Informes (No permitir exportar a Excel 97)",
    "Informes (No permitir exportar a TXT)",
    "Informes (No permitir enviar x mail a TXT)",
    "Informes (No permitir enviar x mail a Excel)",
    "Informes (No permitir enviar x mail a Word)",
    "Informes (No permitir enviar x mail a PDF)",
};

// The ten guarded controls, in the order of their rights.
std::vector<bool> habilitados(CR10 &v) {
    return {v.cmdPrint->isEnabled(),       v.mnuExportarExcel->isEnabled(),   v.mnuExportarWord->isEnabled(),
            v.mnuExportarPDF->isEnabled(), v.mnuExportarExcel97->isEnabled(), v.mnuExportarTXT->isEnabled(),
            v.mnuMailTXT->isEnabled(),     v.mnuMailExcel->isEnabled(),       v.mnuMailWord->isEnabled(),
            v.mnuMailPDF->isEnabled()};
}

class Permisos : public ReporteAmbasBases {
protected:
    void SetUp() override {
        ReporteAmbasBases::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped()) return;
        sesion.IdGrupoActual = 3;
        int id = 100;
        for (const char *d : kDerechos)
            ejecutar(QStringLiteral("INSERT INTO Permisos (IdPermiso, Nombre) VALUES (%1, '%2')")
                         .arg(id++)
                         .arg(QLatin1String(d)));
    }
};

TEST_P(Permisos, AGroupDeniedThePdfExportLosesOnlyThatEntry) {
    EXPECT_EQ(habilitados(CR10::Instancia()), std::vector<bool>(10, true)) << "no values: all enabled";
    CR10::Destruir();
    // IdPermiso 103 is 100 + 3, the PDF export, hence esperado[3]. A Valor of 1 denies, while the
    // 0 stored for 101 leaves the Excel export enabled.
    ejecutar(QStringLiteral("INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (3, 103, 1)"));
    ejecutar(QStringLiteral("INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (3, 101, 0)"));
    std::vector<bool> esperado(10, true);
    esperado[3] = false;
    EXPECT_EQ(habilitados(CR10::Instancia()), esperado);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Permisos, AnUnreadableRightDisablesItsControl) {
    // A failed read is not the same as finding no value: without rows everything stays enabled,
    // without the table everything is disabled.
    ejecutar(QStringLiteral("DROP TABLE Grupos_Permisos"));
    EXPECT_EQ(habilitados(CR10::Instancia()), std::vector<bool>(10, false));
}

INSTANTIATE_TEST_SUITE_P(Bases, Permisos, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

class CodBarras : public ReporteAmbasBases {
protected:
    QString opcion(const char *columna) {
        return consultar(QStringLiteral("SELECT %1 FROM Opciones WHERE Empresa = 1 AND Sucursal = 1")
                             .arg(QLatin1String(columna)))
            .toString();
    }
};

TEST_P(CodBarras, ThePairsLoadAndSaveAsStartSemicolonLength) {
    ejecutar(QStringLiteral(
        "INSERT INTO Opciones (Empresa, Sucursal, CodBarrasBandera, CodBarrasProducto, CodBarrasVerificador, "
        "CodBarrasPrecioEnteros, CodBarrasPrecioDecimales, CodBarrasCantidades, CodBarrasCustom, "
        "CodBarrasFlag) "
        "VALUES (1, 1, '0;2', '2;5', 'x;1', '3', '9;z', '1;2;3', 'S', '20')"));
    {
        clsCodBarras c;
        EXPECT_TRUE(c.Custom);
        EXPECT_EQ(c.flag, "20");
        EXPECT_FALSE(c.UsarCantidades);
        // Non-zero values set before reloading show which halves the load leaves alone and which
        // it overwrites.
        c.ValidationStart = 7;
        c.CantidadStart = 4;
        c.LoadConfigutation();
        const std::vector<int> leidos{c.FlagStart,         c.FlagLenght,      c.ProductStart,
                                      c.ProductLenght,     c.ValidationStart, c.ValidationLenght,
                                      c.PrecioIntStart,    c.PrecioIntLenght, c.PrecioFloatStart,
                                      c.PrecioFloatLenght, c.CantidadStart,   c.CantidadLenght};
        // A half that is no number keeps its old value: 'x;1' leaves the start at 7 and sets the
        // length to 1. A text with three parts changes nothing, so '1;2;3' leaves 4 and 0.
        EXPECT_EQ(leidos, std::vector<int>({0, 2, 2, 5, 7, 1, 0, 0, 9, 0, 4, 0}));
        c.FlagStart = -1;
        c.CantidadStart = -1;
        c.CantidadLenght = -1;
        c.UsarCantidades = true;
        c.SaveConfigaration();
        c.Terminar();
        c.flag = QStringLiteral("no se escribe");
    }
    EXPECT_EQ(opcion("CodBarrasBandera"), "-1;2");
    EXPECT_EQ(opcion("CodBarrasProducto"), "2;5");
    // The -1 given to FlagStart is stored as it is, but the two -1 of the quantities come back as
    // 0.
    EXPECT_EQ(opcion("CodBarrasCantidades"), "0;0");
    EXPECT_EQ(opcion("UsarCantidades"), "S");
    EXPECT_EQ(opcion("CodBarrasFlag"), "20") << "Terminar writes once";
}

TEST_P(CodBarras, AnObjectEndedUnchangedWritesTheSwitchesItRead) {
    { clsCodBarras c; }
    EXPECT_EQ(opcion("CodBarrasCustom"), "N");
    EXPECT_EQ(opcion("CodBarrasFlag"), "");
    EXPECT_EQ(opcion("UsarCantidades"), "N");
}

INSTANTIATE_TEST_SUITE_P(Bases, CodBarras, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

TEST(CodBarrasValores, GetValuesOfAPositionText) {
    const struct {
        const char *texto;
        bool respuesta;
        int start, lenght;
    } casos[] = {
        {"1;2", true, 1, 2}, {"3", false, 7, 7}, {"x;1", true, 7, 1},     {"1;2;3", true, 7, 7},
        {";", true, 7, 7},   {"", false, 7, 7},  {" 4 ; 5 ", true, 4, 5},
    };
    for (const auto &c : casos) {
        // Starting both at 7 makes an untouched output visible. The answer only tells whether a
        // semicolon was found: "1;2;3" returns true and still leaves 7 and 7.
        int start = 7, lenght = 7;
        EXPECT_EQ(clsCodBarras::GetValues(QLatin1String(c.texto), start, lenght), c.respuesta) << c.texto;
        EXPECT_EQ(start, c.start) << c.texto;
        EXPECT_EQ(lenght, c.lenght) << c.texto;
    }
    EXPECT_EQ(clsCodBarras::GetStart(QStringLiteral("3")), 0);
    EXPECT_EQ(clsCodBarras::GetLenght(QStringLiteral("2;5")), 5);
}

}  // namespace
