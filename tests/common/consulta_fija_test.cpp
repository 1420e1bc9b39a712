/*
 * Checks when a look-up reads the database and when it answers from rows kept earlier. Rows are
 * kept only while a LecturasFijasCorrida object is alive; inside it a repeated look-up sees the
 * old data until olvidar is called, and outside it every look-up reads again. The tests change a
 * row behind the look-up's back and count the captured SELECT statements, so both the value and
 * the number of reads are verified. Kept rows must also behave like a Recordset in values, types
 * and errors.
 */
#include "ConsultasFixture.h"

#include "common/ConsultaFija.h"
#include "common/LecturasFijasCorrida.h"
#include "common/fnGeneralesADO.h"
#include "platform/db/ErrorCodes.h"
#include "support/SqlCapture.h"
#include "support/VbErrorOf.h"

using namespace consultastest;

namespace {

// Serves both as the look-up and as the pattern that counts reads, so the two can't drift apart.
const QString Lectura = QStringLiteral("SELECT Nombre FROM Vendedores WHERE IdVendedor = 1");

class ConsultasFijas : public ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the inserts
        // would run with no connection open.
        if (IsSkipped()) return;
        // The second seller has null columns, so that kept nulls are compared as well.
        ejecutar(
            {"INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Nombre, Comision) VALUES (1, 1, 1, "
             "'Julián', 300)",
             "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Nombre, Comision) VALUES (2, 1, 2, "
             "NULL, NULL)"});
    }
    // Builds a new look-up each time, so every call decides afresh between reading and using kept
    // rows.
    QString nombre() { return consultas::ConsultaFija(Lectura).valor(QStringLiteral("Nombre")).toString(); }
    void renombrar(const char *nombre) {
        ejecutar(QStringLiteral("UPDATE Vendedores SET Nombre = '%1' WHERE IdVendedor = 1").arg(nombre));
    }
    // Also counts keyed look-ups of seller 1, since they build the very same text; those of seller
    // 2 end in another number and don't match.
    int leidas(const testsupport::SqlCapture &captura) { return int(captura.containing(Lectura).size()); }
};

TEST_P(ConsultasFijas, WithoutARunEveryLookUpReadsAndSeesAChange) {
    testsupport::SqlCapture captura(*conexion);
    EXPECT_EQ(nombre(), QStringLiteral("Julián"));
    renombrar("Carolina");
    EXPECT_EQ(nombre(), QStringLiteral("Carolina"));
    EXPECT_EQ(leidas(captura), 2);
}

TEST_P(ConsultasFijas, InARunALookUpIsReadOnceUntilForgotten) {
    testsupport::SqlCapture captura(*conexion);
    {
        LecturasFijasCorrida corrida;
        EXPECT_EQ(nombre(), QStringLiteral("Julián"));
        renombrar("Carolina");
        // The update has reached the table, but the run goes on answering with the row it read
        // first.
        EXPECT_EQ(nombre(), QStringLiteral("Julián"));
        {
            // A save's own scope inside the run leaves the rows to the run.
            data::LecturasFijas delGuardado;
        }
        EXPECT_EQ(nombre(), QStringLiteral("Julián"));
        EXPECT_EQ(leidas(captura), 1);
        LecturasFijasCorrida::olvidar();
        EXPECT_EQ(nombre(), QStringLiteral("Carolina"));
        EXPECT_EQ(leidas(captura), 2);
    }
    // The run ended with its block, so the new name is seen without calling olvidar.
    renombrar("Lucía");
    EXPECT_EQ(nombre(), QStringLiteral("Lucía"));
    EXPECT_EQ(leidas(captura), 3);
}

TEST_P(ConsultasFijas, InARunAKeyedLookUpIsBuiltAndReadOnceForEachKeyUntilForgotten) {
    static const char *const PorId = "SELECT Nombre FROM Vendedores WHERE IdVendedor = ";
    int hechas = 0;
    const auto nombreDe = [&](int id) {
        // The key is the fixed text plus the numbers that vary. The function that builds the full
        // SQL is called only if no rows are kept under that key, and hechas counts those calls.
        const consultas::ConsultaFija consulta({PorId, {id, 0}}, [&] {
            ++hechas;
            return QString::fromLatin1(PorId) + QString::number(id);
        });
        return consulta.valor(0).toString();
    };
    testsupport::SqlCapture captura(*conexion);
    {
        LecturasFijasCorrida corrida;
        EXPECT_EQ(nombreDe(1), QStringLiteral("Julián"));
        EXPECT_EQ(nombreDe(2), QString());
        renombrar("Carolina");
        EXPECT_EQ(nombreDe(1), QStringLiteral("Julián"));
        // One build for each seller; the third call found its key and built nothing.
        EXPECT_EQ(hechas, 2);
        // The text's own look-up gives the same rows the key kept.
        EXPECT_EQ(nombre(), QStringLiteral("Julián"));
        EXPECT_EQ(leidas(captura), 1);
        LecturasFijasCorrida::olvidar();
        EXPECT_EQ(nombreDe(1), QStringLiteral("Carolina"));
        EXPECT_EQ(hechas, 3);
        EXPECT_EQ(leidas(captura), 2);
    }
    renombrar("Lucía");
    EXPECT_EQ(nombreDe(1), QStringLiteral("Lucía"));
    EXPECT_EQ(nombreDe(1), QStringLiteral("Lucía"));
    // Outside a run nothing is kept, so both calls build and read: 3 + 2 builds and 2 + 2 reads.
    EXPECT_EQ(hechas, 5);
    EXPECT_EQ(leidas(captura), 4);
    // A later run reads again, and a failed read is not kept under its key.
    LecturasFijasCorrida otra;
    EXPECT_EQ(nombreDe(1), QStringLiteral("Lucía"));
    EXPECT_EQ(leidas(captura), 5);
    static const char *const Falla = "SELECT Valor FROM TablaDePrueba";
    const auto valor = [&] {
        return consultas::primerValorFijo(
            consultas::ConsultaFija({Falla, {}}, [] { return QString::fromLatin1(Falla); }));
    };
    // The table doesn't exist yet, so the read fails. Once it is created, the same key must read
    // again and find the 5.
    EXPECT_NE(testsupport::vbErrorNumberOf([&] { valor(); }), 0);
    ejecutar({"CREATE TABLE TablaDePrueba (Valor INTEGER)", "INSERT INTO TablaDePrueba (Valor) VALUES (5)"});
    EXPECT_EQ(valor().value_or(QVariant()).toInt(), 5);
}

TEST_P(ConsultasFijas, AFailedReadIsNotKept) {
    LecturasFijasCorrida corrida;
    const QString sql = QStringLiteral("SELECT Valor FROM TablaDePrueba");
    // Building the object is enough to raise the error, because the constructor does the reading.
    EXPECT_NE(testsupport::vbErrorNumberOf([&] { consultas::ConsultaFija consulta(sql); }), 0);
    ejecutar({"CREATE TABLE TablaDePrueba (Valor INTEGER)", "INSERT INTO TablaDePrueba (Valor) VALUES (5)"});
    EXPECT_EQ(consultas::primerValorFijo(sql).value_or(QVariant()).toInt(), 5);
}

TEST_P(ConsultasFijas, KeptRowsAnswerAsTheRecordsetDoes) {
    const QString sql = QStringLiteral("SELECT * FROM Vendedores ORDER BY IdVendedor");
    LecturasFijasCorrida corrida;
    for (int vuelta = 0; vuelta < 2; ++vuelta) {  // the read, then the kept rows
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        consultas::ConsultaFija fija(sql);
        ASSERT_FALSE(fija.vacia());
        // Recordset and kept rows advance in step, and the checks on fin make sure that neither
        // ends before the other.
        for (; !rs.EOF_(); rs.moveNext(), fija.siguiente()) {
            ASSERT_FALSE(fija.fin());
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant esperado = rs.field(i).value();
                // Each column is asked for by position and by its name in capitals, since names
                // are matched without regard to case.
                for (const QVariant &valor : {fija.valor(i), fija.valor(rs.field(i).name().toUpper())}) {
                    EXPECT_EQ(valor.isNull(), esperado.isNull()) << rs.field(i).name().toStdString();
                    // Compared apart from the value, because QVariant can find values of different
                    // types equal after converting them.
                    EXPECT_EQ(valor.typeId(), esperado.typeId()) << rs.field(i).name().toStdString();
                    EXPECT_EQ(valor, esperado) << rs.field(i).name().toStdString();
                }
            }
        }
        EXPECT_TRUE(fija.fin());
        EXPECT_EQ(testsupport::vbErrorNumberOf([&] { fija.valor(0); }),
                  platform::db::ErrorCode::NoCurrentRecord);
        // A second look-up is needed because the first stands past its last row, where asking for
        // a value already fails for that reason.
        consultas::ConsultaFija otra(sql);
        EXPECT_EQ(testsupport::vbErrorNumberOf([&] { otra.valor(QStringLiteral("NoExiste")); }),
                  platform::db::ErrorCode::ItemNotFound);
    }
    // A query without rows gives an empty optional.
    EXPECT_FALSE(
        consultas::primerValorFijo(QStringLiteral("SELECT Nombre FROM Vendedores WHERE IdVendedor = 9")));
}

// Long reads of the same length whose texts differ only far from either end are kept apart.
TEST_P(ConsultasFijas, InARunLongReadsThatDifferOnlyInTheirMiddleAreKeptApart) {
    // Six repeats of 16 characters put 96 characters after the id, which leaves the only
    // difference well inside the text.
    const QString relleno = QStringLiteral(" AND Empresa = 1").repeated(6);
    const auto lectura = [&](int id) {
        return QStringLiteral("SELECT Nombre, IdVendedor FROM Vendedores WHERE IdVendedor = %1").arg(id) +
               relleno + QStringLiteral(" ORDER BY IdVendedor");
    };
    ASSERT_EQ(lectura(1).size(), lectura(2).size());
    testsupport::SqlCapture captura(*conexion);
    LecturasFijasCorrida corrida;
    for (int vuelta = 0; vuelta < 2; ++vuelta)  // the reads, then the kept rows
        for (const int id : {1, 2}) {
            consultas::ConsultaFija fija(lectura(id));
            ASSERT_FALSE(fija.vacia());
            EXPECT_EQ(fija.valor(QStringLiteral("IdVendedor")).toInt(), id);
        }
    // Four look-ups, but only one read for each text.
    EXPECT_EQ(captura.containing(QStringLiteral("SELECT Nombre, IdVendedor FROM Vendedores")).size(), 2);
}

TEST_P(ConsultasFijas, InARunTheOptionsRowIsReadOnceAndAWrittenOptionIsSeen) {
    ejecutar(QStringLiteral("INSERT INTO Opciones (Empresa, Sucursal, CalculaIVA) VALUES (1, 1, 'S')"));
    testsupport::SqlCapture captura(*conexion);
    LecturasFijasCorrida corrida;
    EXPECT_EQ(fnGeneralesADO::GetOption(QStringLiteral("CalculaIVA"), -1, -1), QStringLiteral("S"));
    EXPECT_EQ(fnGeneralesADO::GetOption(QStringLiteral("CalculaIVA"), -1, -1), QStringLiteral("S"));
    EXPECT_EQ(captura.containing(QStringLiteral("FROM Opciones")).size(), 1);
    int empresa = -1;
    int sucursal = -1;
    ASSERT_TRUE(fnGeneralesADO::SetOption(QStringLiteral("CalculaIVA"), QStringLiteral("N"), empresa,
                                          sucursal, false, true));
    // No olvidar is called here: writing through SetOption is enough for the run to see the new
    // value, unlike the direct UPDATE of the earlier tests.
    EXPECT_EQ(fnGeneralesADO::GetOption(QStringLiteral("CalculaIVA"), -1, -1), QStringLiteral("N"));
}

INSTANTIATE_TEST_SUITE_P(Bases, ConsultasFijas, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
