/*
 * Runs units of work on SQLite and MySQL, alone, inside a caller's transaction and inside one
 * another, and checks which rows of a small table survive. The tests insert numbered rows around
 * and inside the units, end everything, and read the table back as one comma-joined string that
 * shows which level kept its work. A unit ends by confirmar, by deshacer or by its destructor, so
 * the braces in the tests are part of the order being checked.
 */
#include "ConexionAmbasBases.h"
#include "data/TransaccionAnidada.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"
#include "support/PeticionesServidor.h"

#include <QStringList>
#include <optional>

namespace {

using datostest::Base;
using datostest::Exterior;
using platform::db::Connection;

class TransaccionAnidadaTest : public datostest::ConexionAmbasBases {
protected:
    void SetUp() override {
        ConexionAmbasBases::SetUp();
        // A skip inside the base SetUp leaves only that function, so control comes back here and
        // the table must not be attempted.
        if (IsSkipped()) return;
        // InnoDB is named because rollback and savepoints need a transactional engine.
        conexion.execute(GetParam() == Base::MySql
                             ? "CREATE TABLE Prueba (Id INT NOT NULL PRIMARY KEY) ENGINE=InnoDB"
                             : "CREATE TABLE Prueba (Id LONG CONSTRAINT pk_Prueba PRIMARY KEY)");
    }
    void insertar(int id) { conexion.execute(QStringLiteral("INSERT INTO Prueba (Id) VALUES (%1)").arg(id)); }
    // Sorted so the result does not depend on storage order; an empty table gives an empty string,
    // which the cases use for nothing kept.
    QString filas() {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT Id FROM Prueba ORDER BY Id"), conexion);
        QStringList ids;
        for (; !rs.EOF_(); rs.moveNext()) ids << rs.field(0).value().toString();
        return ids.join(',');
    }
};

TEST_P(TransaccionAnidadaTest, AUnitStaysOrGoesAloneAndTheCallersTransactionDecidesTheRest) {
    // quedan is what filas must return: row 2 is the unit's, rows 1 and 3 the caller's. Unit
    // undone and caller committed leaves 1,3; caller rolled back leaves nothing, even with the
    // unit confirmed.
    struct Caso {
        Exterior exterior;
        bool confirmarUnidad, confirmarExterior;
        const char *quedan;
    } casos[] = {
        {Exterior::Ninguna, true, true, "2"},           {Exterior::Ninguna, false, true, ""},
        {Exterior::DeLaConexion, true, true, "1,2,3"},  {Exterior::DeLaConexion, false, true, "1,3"},
        {Exterior::DeLaConexion, true, false, ""},      {Exterior::SentenciaBegin, true, true, "1,2,3"},
        {Exterior::SentenciaBegin, false, true, "1,3"}, {Exterior::SentenciaBegin, true, false, ""},
    };
    for (const Caso &c : casos) {
        // SQLite takes its transactions only from the connection.
        if (GetParam() == Base::Jet && c.exterior == Exterior::SentenciaBegin) continue;
        // Runs before empezar: inside the case's transaction, a rollback would bring the previous
        // case's rows back.
        conexion.execute("DELETE FROM Prueba");
        const bool conExterior = c.exterior != Exterior::Ninguna;
        empezar(c.exterior);
        if (conExterior) insertar(1);
        {
            TransaccionAnidada unidad(conexion);
            insertar(2);
            if (c.confirmarUnidad)
                unidad.confirmar();
            else
                EXPECT_TRUE(unidad.deshacer());
        }
        if (conExterior) insertar(3);
        terminar(c.exterior, c.confirmarExterior);
        EXPECT_EQ(filas(), c.quedan) << int(c.exterior) << c.confirmarUnidad << c.confirmarExterior;
    }
}

TEST_P(TransaccionAnidadaTest, NestedUnitsUndoOnlyTheirOwnStatements) {
    conexion.beginTrans();
    {
        TransaccionAnidada externa(conexion);
        insertar(4);
        {
            TransaccionAnidada interna(conexion);
            insertar(5);
        }  // not confirmed: undone when it ends
        // The outer unit must still be usable after the inner one was undone.
        insertar(6);
        externa.confirmar();
    }
    conexion.commitTrans();
    EXPECT_EQ(filas(), "4,6");
}

// Under UnidadesEnteras a unit directly inside the one that began the transaction sets no savepoint
// on a data source: undone, it takes the whole transaction, which can then no longer be committed.
// Units nested deeper, and SQLite's, stay savepoints.
TEST_P(TransaccionAnidadaTest, AWholeUnitTakesTheTransactionItRunsInWithIt) {
    const bool mySql = GetParam() == Base::MySql;
    for (const bool confirmarInterna : {true, false}) {
        SCOPED_TRACE(confirmarInterna);
        conexion.execute("DELETE FROM Prueba");
        std::optional<testsupport::PeticionesServidor> servidor;
        // Com_savepoint is MySQL's count of SAVEPOINT statements; on SQLite servidor stays empty
        // and the work runs unmeasured.
        if (mySql) servidor.emplace(conexion, QStringList{QStringLiteral("Com_savepoint")});
        bool confirmada = true;
        const auto trabajo = [&] {
            TransaccionAnidada externa(conexion);
            insertar(1);
            {
                const UnidadesEnteras enteras(conexion);
                // Declared after enteras, so it is destroyed first and ends while enteras still
                // exists.
                TransaccionAnidada interna(conexion);
                insertar(2);
                {
                    TransaccionAnidada honda(conexion);
                    insertar(3);
                }  // not confirmed: only its own row goes
                if (confirmarInterna) interna.confirmar();
            }
            try {
                // Throws when interna has already taken the transaction with it; caught inside the
                // lambda so that the checks below still run.
                externa.confirmar();
            } catch (const platform::VbError &e) {
                confirmada = false;
                EXPECT_FALSE(e.description().isEmpty());
            }
        };
        if (servidor)
            servidor->medir(trabajo);
        else
            trabajo();
        const bool todoDeshecho = mySql && !confirmarInterna;
        EXPECT_EQ(confirmada, !todoDeshecho);
        // With interna undone, row 1 survives on SQLite, where only a savepoint was rolled back,
        // and is lost on MySQL with the rest.
        EXPECT_EQ(filas(), confirmarInterna ? "1,2" : todoDeshecho ? "" : "1");
        if (servidor) {
            // The one savepoint is honda's: externa began the transaction and interna set none.
            EXPECT_EQ(servidor->cambio(QStringLiteral("Com_savepoint")), 1);
        }
        EXPECT_FALSE(conexion.inTransaction());
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, TransaccionAnidadaTest, ::testing::Values(Base::Jet, Base::MySql),
                         datostest::nombreBase);

}  // namespace
