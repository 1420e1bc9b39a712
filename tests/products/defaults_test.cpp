/*
 * Checks how clsDefaults stores a value and a note per owner tag, field, company and branch, with
 * the tests run against both Jet and MySql. The fixture loads companies with their branches, sets
 * the session to branch 3 and tags its object COMPROBANTES. AddCampoDefault then seeds the
 * branches that lack the field, while GetValorDefault and SetValorDefault act on the branch in
 * sesion.SucursalActual, so a test moves that value to reach another row. Results are compared
 * with the table itself and with the dialogs shown, since a write can fail for one branch and
 * succeed for the next.
 */
#include "common/ConsultasFixture.h"

#include "products/clsDefaults.h"

using namespace consultastest;

namespace {

// Company 1 with branches 3 and 4, company 2 without branches.
class Defaults : public ConsultasConFilas {
protected:
    // Referencia holds the CodEmpresa a branch belongs to, and 0 marks a company. Nothing points
    // to company 2, so seeding adds no row for it.
    void cargar() override {
        ejecutar({"INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (1, 'Casa', 0)",
                  "INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (3, 'Centro', 1)",
                  "INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (4, 'Norte', 1)",
                  "INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (2, 'Otra', 0)"});
        sesion.SucursalActual = 3;
        defaults.Tabla("COMPROBANTES");
    }
    // Null and an empty text both come out as nothing between the bars, so this dump cannot tell
    // them apart. The ORDER BY makes the whole list comparable.
    QStringList filas() {
        platform::db::Recordset rs;
        rs.open(
            "SELECT Tabla, Campo, Empresa, Sucursal, Valor, Obs FROM Defaults ORDER BY Tabla, Campo, "
            "Empresa, "
            "Sucursal",
            *conexion);
        QStringList resultado;
        for (; !rs.EOF_(); rs.moveNext()) {
            QStringList columnas;
            for (int i = 0; i < rs.fieldCount(); ++i) columnas << rs.field(i).value().toString();
            resultado << columnas.join('|');
        }
        return resultado;
    }
    // Makes the database refuse the rows that meet condicion. MySQL tests it with IF inside the
    // body, the other dialect in a WHEN clause. The trigger name is fixed, so a test must drop it
    // before calling this again.
    void fallar(const char *operacion, const char *condicion) {
        if (GetParam() == Base::MySql)
            ejecutar(QStringLiteral(
                         "CREATE TRIGGER no_defaults BEFORE %1 ON Defaults FOR EACH ROW BEGIN IF %2 THEN "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bloqueado'; END IF; END")
                         .arg(QString::fromUtf8(operacion), QString::fromUtf8(condicion)));
        else
            ejecutar(QStringLiteral("CREATE TRIGGER no_defaults BEFORE %1 ON Defaults WHEN %2 BEGIN SELECT "
                                    "RAISE(ABORT, 'bloqueado'); END")
                         .arg(QString::fromUtf8(operacion), QString::fromUtf8(condicion)));
    }
    clsDefaults defaults;
};

TEST_P(Defaults, NewFieldIsSeededInEveryBranchOfEveryCompanyOnce) {
    ejecutar(
        "INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor, Obs) VALUES ('COMPROBANTES', "
        "'Estado', 1, "
        "4, '7', 'propio')");
    // Branch 4 already has its own row, so the first call fills branch 3 alone. The second finds
    // both rows present and still answers true, without replacing '2' by '5'.
    EXPECT_TRUE(defaults.AddCampoDefault("Estado", "2", "inicial"));
    EXPECT_TRUE(defaults.AddCampoDefault("Estado", "5", "otra vez"));
    EXPECT_EQ(filas(),
              (QStringList{"COMPROBANTES|Estado|1|3|2|inicial", "COMPROBANTES|Estado|1|4|7|propio"}));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Defaults, ValueIsReadAndUpdatedForTheCurrentBranchOnly) {
    EXPECT_TRUE(defaults.AddCampoDefault("Estado", "2", "inicial"));
    QString obs = "del llamador";
    EXPECT_EQ(defaults.GetValorDefault("Estado", obs), "2");
    EXPECT_EQ(obs, "inicial");
    EXPECT_TRUE(defaults.SetValorDefault("Estado", "9"));
    EXPECT_EQ(defaults.GetValorDefault("Estado", obs), "9");
    // Branch 4 keeps the seeded 2 after branch 3 was changed to 9.
    sesion.SucursalActual = 4;
    EXPECT_EQ(defaults.GetValorDefault("Estado", obs), "2");
    // A field the branch lacks: empty, Obs as the caller had it, and an update that writes nothing.
    obs = "del llamador";
    EXPECT_EQ(defaults.GetValorDefault("Otro", obs), "");
    EXPECT_EQ(obs, "del llamador");
    EXPECT_TRUE(defaults.SetValorDefault("Otro", "1"));
    // An update that matches no row answers true, so true alone does not prove that a value was
    // stored.
    EXPECT_EQ(filas().size(), 2);
    // Another owner tag does not see them.
    clsDefaults otros;
    otros.Tabla("CLIENTES");
    EXPECT_EQ(otros.GetValorDefault("Estado", obs), "");
}

TEST_P(Defaults, NullsReadEmptyAndQuotesAreStoredAsTyped) {
    ejecutar(
        "INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor, Obs) VALUES ('COMPROBANTES', 'Nulo', "
        "1, "
        "3, NULL, NULL)");
    QString obs = "x";
    EXPECT_EQ(defaults.GetValorDefault("Nulo", obs), "");
    // A row whose Obs is Null empties the caller's text, whereas a missing row leaves that text as
    // it was.
    EXPECT_EQ(obs, "");
    // Texts with a quote in any part reach the table whole; a value reads back with "_" for it.
    clsDefaults raros;
    raros.Tabla("D'Angelo");
    EXPECT_TRUE(raros.AddCampoDefault("Campo 'uno'", "O'Brien", "obs'"));
    EXPECT_EQ(raros.GetValorDefault("Campo 'uno'", obs), "O_Brien");
    EXPECT_EQ(obs, "obs_");
    EXPECT_TRUE(raros.SetValorDefault("Campo 'uno'", "it's"));
    EXPECT_EQ(consultar("SELECT Valor FROM Defaults WHERE Tabla = 'D''Angelo' AND Sucursal = 3").toString(),
              "it's");
    // An empty owner tag is a tag like any other.
    clsDefaults vacio;
    // Tabla is not called on this object, so its tag is empty. The two rows counted next are those
    // of branches 3 and 4.
    EXPECT_TRUE(vacio.AddCampoDefault("Campo", "1", ""));
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Defaults WHERE Tabla = ''").toInt(), 2);
    EXPECT_EQ(vacio.GetValorDefault("Campo", obs), "1");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Defaults, FailedWritesAreReportedAndAnswerFalse) {
    fallar("INSERT", "NEW.Sucursal = 3");
    // The branch that fails is reported; the next one is still seeded.
    EXPECT_FALSE(defaults.AddCampoDefault("Estado", "2", ""));
    EXPECT_EQ(filas(), (QStringList{"COMPROBANTES|Estado|1|4|2|"}));
    EXPECT_EQ(dialogos.shown().size(), 1u);
    ejecutar("DROP TRIGGER no_defaults");
    fallar("UPDATE", "1 = 1");
    // Branch 3 was never seeded, and an update there would match nothing and never fire the
    // trigger. Branch 4 has the row needed to provoke the failure.
    sesion.SucursalActual = 4;
    EXPECT_FALSE(defaults.SetValorDefault("Estado", "3"));
    EXPECT_EQ(dialogos.shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Bases, Defaults, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
