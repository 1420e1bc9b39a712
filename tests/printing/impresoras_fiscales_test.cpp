/*
 * Checks the start-up update of the fiscal printer table by comparing its rows before and after
 * the call. A test fills the table with tabla or drops it, calls ActualizarImpresorasFiscales and
 * reads the rows back with filas. The dialogs and log entries then tell a failure that is shown
 * from one that is only logged.
 */
#include "ImpresionFixture.h"

#include "printing/basImpresorasFiscales.h"

using namespace impresiontest;

namespace {

class ImpresorasFiscales : public ImpresionTest {
protected:
    QStringList filas() {
        platform::db::Recordset rs;
        rs.open("SELECT ImpresoraID, Nombre FROM ImpresorasFiscales ORDER BY ImpresoraID", *conexion);
        QStringList l;
        for (; !rs.EOF_(); rs.moveNext())
            l << rs.field(0).value().toString() + QLatin1Char(' ') + rs.field(1).value().toString();
        return l;
    }
    // Each string is a whole VALUES list, ID and quoted name; the DELETE keeps the rows of one
    // case out of the next.
    void tabla(std::initializer_list<const char *> filasIniciales) {
        ejecutar("DELETE FROM ImpresorasFiscales");
        for (const char *valores : filasIniciales)
            ejecutar(QStringLiteral("INSERT INTO ImpresorasFiscales (ImpresoraID, Nombre) VALUES (%1)")
                         .arg(valores));
    }
};

TEST_F(ImpresorasFiscales, RenamesTheOldModelsAndAddsTheMissingOnesOnce) {
    // In the second case TM-300AF is already there as 9, so it is matched by name and only ID 6 is
    // added.
    const struct {
        std::initializer_list<const char *> antes;
        QStringList despues;
    } casos[] = {
        {{"1, 'EPSON LX-300'", "2, 'EPSON FX-880'"},
         {"1 EPSON LX-300F", "2 EPSON FX-880F", "5 EPSON TM-300AF", "6 EPSON TM-U220AF"}},
        {{"9, 'EPSON TM-300AF'"}, {"6 EPSON TM-U220AF", "9 EPSON TM-300AF"}},
        {{}, {"5 EPSON TM-300AF", "6 EPSON TM-U220AF"}},
    };
    for (const auto &c : casos) {
        tabla(c.antes);
        basImpresorasFiscales::ActualizarImpresorasFiscales();
        EXPECT_EQ(filas(), c.despues);
        basImpresorasFiscales::ActualizarImpresorasFiscales();
        EXPECT_EQ(filas(), c.despues) << "a second start changes nothing";
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(ImpresorasFiscales, ARefusedRowIsLoggedAndTheOtherIsStillAdded) {
    // ID 5 belongs to another model, so adding TM-300AF under it is refused; that row stays and 6
    // must still go in.
    tabla({"5, 'HASAR SMH/P-441F'"});
    EXPECT_NO_THROW(basImpresorasFiscales::ActualizarImpresorasFiscales());
    EXPECT_EQ(filas(), (QStringList{"5 HASAR SMH/P-441F", "6 EPSON TM-U220AF"}));
    EXPECT_EQ(entradasDelLog(QStringLiteral("basImpresorasFiscales.ActualizarImpresorasFiscales. <"),
                             QStringLiteral("X")),
              1);
}

TEST_F(ImpresorasFiscales, AMissingTableReachesTheCallerAfterTheRenamesAreShown) {
    ejecutar("DROP TABLE ImpresorasFiscales");
    EXPECT_THROW(basImpresorasFiscales::ActualizarImpresorasFiscales(), platform::VbError);
    EXPECT_EQ(dialogos.shown().size(), 2u) << "each failing rename shows its error";
}

}  // namespace
