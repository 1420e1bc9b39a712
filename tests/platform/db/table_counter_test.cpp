// Restarting the counter of a table of a Jet file.
#include "JetFile.h"
#include "platform/db/TableCounter.h"

#include <gtest/gtest.h>

namespace {

// CONTADOR is the counter: it numbers the rows, and the inserts below never give it a value.
const QString Crear =
    QStringLiteral("CREATE TABLE %1 (Descripcion TEXT(20), CONTADOR COUNTER, EnFactura LONG)");

TEST(TableCounter, RestartedCounterGivesOneAfterTheRowsLeft) {
    struct Caso {
        const char *nombre;
        QStringList antes;      // run on a fresh Grilla table (and Otra, which counts apart)
        const char *reiniciar;  // the table named as the caller names it
        int siguiente;          // CONTADOR of the next row of Grilla
        int siguienteOtra;      // and of Otra, never restarted
    };
    const QStringList dosFilas = {"INSERT INTO Grilla (Descripcion) VALUES ('a')",
                                  "INSERT INTO Grilla (Descripcion) VALUES ('b')",
                                  "INSERT INTO Otra (Descripcion) VALUES ('x')"};
    // Emptying a table does not restart its counter: in the last case Grilla goes on at 3 though
    // its rows are gone, and only Otra, the one restarted, begins at 1. With rows left, a, b and c
    // had 1, 2 and 3, the delete leaves 1, and the next is 2.
    const Caso casos[] = {
        {"emptied", dosFilas + QStringList{"DELETE FROM Grilla"}, "Grilla", 1, 2},
        {"named in other case", dosFilas + QStringList{"DELETE FROM Grilla"}, "GRILLA", 1, 2},
        {"never written", {}, "Grilla", 1, 1},
        {"rows left: after the highest",
         dosFilas + QStringList{"INSERT INTO Grilla (Descripcion) VALUES ('c')",
                                "DELETE FROM Grilla WHERE CONTADOR > 1"},
         "Grilla", 2, 2},
        {"another table restarted",
         dosFilas + QStringList{"INSERT INTO Otra (Descripcion) VALUES ('y')", "DELETE FROM Grilla",
                                "DELETE FROM Otra"},
         "Otra", 3, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new file for each case, since a counter remembers the rows written before.
        dbtest::JetFile f;
        f.run({Crear.arg("Grilla"), Crear.arg("Otra")});
        f.run(caso.antes);
        platform::db::restartCounter(f.connection, QString::fromUtf8(caso.reiniciar));
        f.run(
            {"INSERT INTO Grilla (Descripcion) VALUES ('n')", "INSERT INTO Otra (Descripcion) VALUES ('n')"});
        EXPECT_EQ(f.scalar("SELECT CONTADOR FROM Grilla WHERE Descripcion = 'n'"), QVariant(caso.siguiente));
        EXPECT_EQ(f.scalar("SELECT CONTADOR FROM Otra WHERE Descripcion = 'n'"),
                  QVariant(caso.siguienteOtra));
    }
}

TEST(TableCounter, AQuoteInTheNameStaysInTheName) {
    dbtest::JetFile f;
    f.run({Crear.arg("Grilla"), "INSERT INTO Grilla (Descripcion) VALUES ('a')", "DELETE FROM Grilla"});
    // Pasted into a condition between quotes, this name would read name = 'x' OR name <> '' and
    // match every table with a name. Grilla's counter must go on at 2; a 1 would mean it was
    // restarted too.
    platform::db::restartCounter(f.connection, QStringLiteral("x' OR name <> '"));
    f.run({"INSERT INTO Grilla (Descripcion) VALUES ('b')"});
    EXPECT_EQ(f.scalar("SELECT CONTADOR FROM Grilla"), QVariant(2));
}

}  // namespace
