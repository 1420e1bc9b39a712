#include "DespachosFixture.h"

#include "common/ConsultasComunes.h"
#include "data/clsObjetoDB.h"
#include "dispatches/BaseTemporalGrilla.h"
#include "platform/db/SqlQuote.h"
#include "support/DialogosConTrabajoRetenido.h"
#include "support/SqlCapture.h"

using namespace despachostest;
using consultastest::Base;

namespace {

const QDateTime Fecha(QDate(2026, 11, 20), QTime(0, 0));

// An exit row as the tests compare it.
struct Salida {
    int despacho;
    QString numero;
    int factura;
    Currency cantidad;
    bool operator==(const Salida &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Salida &s) {
    return os << "{" << s.despacho << ", " << s.numero.toStdString() << ", " << s.factura << ", "
              << s.cantidad.toString().toStdString() << "}";
}

// Dispatch A (older, 6 units) and B (20 units) of product 7.
class Salidas : public DespachosTest {
protected:
    void cargar() override {
        DespachosTest::cargar();
        despacho(1, 2, "A");
        despacho(2, 9, "B");
        entrada(1, "6");
        entrada(2, "20");
    }
    // The save's allocation of the lines given, and the output vouchers reading their rows.
    void asignarYLeer(clsDespachos &d, std::initializer_list<const char *> lineas,
                      std::initializer_list<std::pair<int, int>> lecturas) {
        d.VaciarCrearGrillaDespachosTemporal();
        for (const char *cantidad : lineas) ASSERT_TRUE(asignar(d, cantidad));
        for (const auto &[contador, factura] : lecturas) ASSERT_TRUE(d.LeerRenglonGrilla(contador, factura));
    }
    std::vector<Salida> salidas() {
        platform::db::Recordset rs;
        rs.open(
            "SELECT IdDespachos, NumeroDespacho, IdFacturaSalida, Cantidad, OnEdit, FechaEntrada, "
            "FechaSalida, "
            "IdProducto, IdCombinacion FROM DespachosSalidas WHERE IdDespachoSalida < 1000 ORDER BY "
            "IdDespachoSalida",
            *conexion);
        std::vector<Salida> lista;
        for (; !rs.EOF_(); rs.moveNext()) {
            EXPECT_EQ(rs.value("OnEdit").toString(), "S");
            EXPECT_EQ(platform::CDate(rs.value("FechaEntrada")), Fecha);
            EXPECT_EQ(platform::CDate(rs.value("FechaSalida")), Fecha);
            EXPECT_EQ(rs.value("IdProducto").toInt(), 7);
            EXPECT_EQ(rs.value("IdCombinacion").toInt(), 0);
            lista.push_back({rs.value("IdDespachos").toInt(), rs.value("NumeroDespacho").toString(),
                             rs.value("IdFacturaSalida").toInt(), platform::CCur(rs.value("Cantidad"))});
        }
        return lista;
    }
    // The exits of one output voucher inside its transaction, as the writer records them.
    bool registrar(clsDespachos &d, int factura, bool entrada = false) {
        const testsupport::DialogosEnLaUnidadDelLlamador enLaUnidad(
            "the voucher writer's transaction, whose scope tells the exit's failure once it has ended");
        ObjetoDB().BeginTrans();
        const bool ok = d.CrearDespachoSalida(Fecha, factura, entrada);
        if (ok)
            ObjetoDB().CommitTrans();
        else
            ObjetoDB().RollbackTrans();
        return ok;
    }
};

TEST_P(Salidas, EachRowLeavesItsDispatchWithTheVoucherOrComesBack) {
    for (const bool entrada : {false, true}) {
        SCOPED_TRACE(entrada ? "credit note" : "invoice");
        ejecutar("DELETE FROM DespachosSalidas");
        clsDespachos d;
        asignarYLeer(d, {"10"}, {{1, 50}, {2, 50}});
        EXPECT_TRUE(registrar(d, 50, entrada));
        const Currency signo(entrada ? -1 : 1);
        EXPECT_EQ(salidas(), (std::vector<Salida>{{1, "A", 50, signo * 6}, {2, "B", 50, signo * 4}}));
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Salidas, ASaveCutInTwoRecordsEachRowUnderTheVoucherThatWroteIt) {
    clsDespachos d;
    // Lines of 5, 3 and 4: rows A5, A1 + B2, B4; the first voucher writes rows 1 and 2, the
    // second rows 3 and 4; row 5 was never written as a line.
    asignarYLeer(d, {"5", "3", "4", "1"}, {{1, 50}, {2, 50}, {3, 51}, {4, 51}});
    EXPECT_EQ(grilla().size(), 5u);
    EXPECT_TRUE(registrar(d, 50));
    EXPECT_TRUE(registrar(d, 51));
    EXPECT_EQ(salidas(), (std::vector<Salida>{{1, "A", 50, Currency(5)},
                                              {1, "A", 50, Currency(1)},
                                              {2, "B", 51, Currency(2)},
                                              {2, "B", 51, Currency(4)}}));
    // A voucher that wrote no row records nothing.
    EXPECT_TRUE(registrar(d, 52));
    EXPECT_EQ(salidas().size(), 4u);
}

// The rows are those the grid holds, whether the object knows them from writing them or reads
// them from the table.
TEST_P(Salidas, ExitsCanGoToOneDispatchOrBeFiltered) {
    for (const bool deLaTabla : {false, true}) {
        SCOPED_TRACE(deLaTabla ? "rows read from the table" : "rows the object wrote");
        ejecutar("DELETE FROM DespachosSalidas");
        clsDespachos d;
        asignarYLeer(d, {"10"}, {{1, 50}, {2, 50}});
        // Deleting nothing still leaves the object to read the table.
        if (deLaTabla) {
            ASSERT_TRUE(d.EliminarProductoDeGrilla(99, 0, 99));
        }
        testsupport::SqlCapture temporal(BaseTemporalGrilla::DeLaSesion()->conexion);
        ObjetoDB().BeginTrans();
        EXPECT_TRUE(d.CrearDespachoSalida(Fecha, 50, false, -1, 2));
        EXPECT_TRUE(d.CrearDespachoSalida(Fecha, 50, false, 5, -1, 7));
        EXPECT_TRUE(d.CrearDespachoSalida(Fecha, 50, false, -1, -1, 8));
        EXPECT_TRUE(d.CrearDespachoSalida(Fecha, 51, false));
        ObjetoDB().CommitTrans();
        EXPECT_EQ(temporal.containing("SELECT").size(), deLaTabla ? 4 : 0);
        EXPECT_EQ(salidas(),
                  (std::vector<Salida>{
                      {2, "B", 50, Currency(4)}, {5, "A", 50, Currency(6)}, {5, "B", 50, Currency(4)}}));
    }
}

// On a Jet file the exits of a voucher take the ids after the highest, read once, written whole in
// one insert; a server numbers them itself, in one insert. Either way the ids follow the grid's order.
TEST_P(Salidas, ExitsTakeTheIdsAfterTheHighestInTheGridsOrder) {
    const bool servidor = GetParam() == Base::MySql;
    // Another product's exit, of a dispatch that holds none of product 7.
    ejecutar(
        "INSERT INTO DespachosSalidas (IdDespachoSalida, IdDespachos, IdProducto, IdCombinacion, Cantidad, "
        "OnEdit) VALUES (2000, 9, 8, 0, 1, 'S')");
    for (const bool enTransaccion : {true, false}) {
        SCOPED_TRACE(enTransaccion ? "inside a transaction" : "on its own");
        ejecutar("DELETE FROM DespachosSalidas WHERE IdDespachoSalida <> 2000");
        clsDespachos d;
        // Rows A5, A1 + B2, B4.
        asignarYLeer(d, {"5", "3", "4"}, {{1, 50}, {2, 50}, {3, 50}, {4, 50}});
        testsupport::SqlCapture captura(*conexion);
        EXPECT_TRUE(enTransaccion ? registrar(d, 50) : d.CrearDespachoSalida(Fecha, 50, false));
        EXPECT_EQ(captura.containing("INSERT INTO DespachosSalidas").size(), 1);
        EXPECT_EQ(captura.containing("MAX(IdDespachoSalida)").size(), servidor ? 0 : 1);
        EXPECT_TRUE(captura.containing("UPDATE DespachosSalidas").isEmpty());
        platform::db::Recordset rs;
        rs.open(
            "SELECT IdDespachoSalida, IdDespachos, NumeroDespacho, Cantidad, OnEdit, IdFacturaSalida, "
            "FechaSalida FROM DespachosSalidas WHERE IdDespachoSalida > 2000 ORDER BY IdDespachoSalida",
            *conexion);
        std::vector<Salida> filas;
        int anterior = 2000;
        for (; !rs.EOF_(); rs.moveNext()) {
            const int id = rs.value("IdDespachoSalida").toInt();
            // On a Jet file each right after the one before.
            if (!servidor) {
                EXPECT_EQ(id, anterior + 1);
            }
            anterior = id;
            EXPECT_EQ(rs.value("OnEdit").toString(), "S");
            EXPECT_EQ(platform::CDate(rs.value("FechaSalida")), Fecha);
            filas.push_back({rs.value("IdDespachos").toInt(), rs.value("NumeroDespacho").toString(),
                             rs.value("IdFacturaSalida").toInt(), platform::CCur(rs.value("Cantidad"))});
        }
        EXPECT_EQ(filas, (std::vector<Salida>{{1, "A", 50, Currency(5)},
                                              {1, "A", 50, Currency(1)},
                                              {2, "B", 50, Currency(2)},
                                              {2, "B", 50, Currency(4)}}));
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Salidas, ExitsAreUndoneWithTheirVoucher) {
    clsDespachos d;
    asignarYLeer(d, {"3"}, {{1, 50}});
    ObjetoDB().BeginTrans();
    EXPECT_TRUE(d.CrearDespachoSalida(Fecha, 50, false));
    ObjetoDB().RollbackTrans();
    EXPECT_TRUE(salidas().empty());
}

TEST_P(Salidas, AnExitThatCannotBeWrittenFailsTheVoucher) {
    clsDespachos d;
    asignarYLeer(d, {"10"}, {{1, 50}, {2, 50}});
    ejecutar("DROP TABLE DespachosSalidas");
    EXPECT_FALSE(registrar(d, 50));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 48);
}

// Every column of the exits as a save leaves them, in id order; the ids themselves only where the
// program chooses them (a server numbers the rows itself).
std::vector<QVariantList> columnasDeSalidas(platform::db::Connection &conexion, bool conIds) {
    platform::db::Recordset rs;
    rs.open("SELECT * FROM DespachosSalidas WHERE IdDespachoSalida < 1000 ORDER BY IdDespachoSalida",
            conexion);
    std::vector<QVariantList> filas;
    for (; !rs.EOF_(); rs.moveNext()) {
        QVariantList fila;
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (conIds || rs.field(c).name().compare("IdDespachoSalida", Qt::CaseInsensitive) != 0)
                fila << rs.field(c).value();
        filas.push_back(fila);
    }
    return filas;
}

// The exits written whole are the rows a placeholder per grid row, completed by an update of its
// values, used to leave: column by column, amounts with decimals and the entry's sign included.
TEST_P(Salidas, ExitsWrittenWholeAreTheRowsTheCompletedPlaceholdersLeft) {
    const bool servidor = GetParam() == Base::MySql;
    for (const bool entrada : {false, true}) {
        SCOPED_TRACE(entrada ? "credit note" : "invoice");
        ejecutar("DELETE FROM DespachosSalidas");
        clsDespachos d;
        // Rows A 2,5, A 3,5 + B 3,75.
        asignarYLeer(d, {"2,5", "7,25"}, {{1, 50}, {2, 50}, {3, 50}});
        ASSERT_TRUE(registrar(d, 50, entrada));
        const std::vector<QVariantList> enteras = columnasDeSalidas(*conexion, !servidor);
        ASSERT_EQ(enteras.size(), 3u);
        ejecutar("DELETE FROM DespachosSalidas");
        ObjetoDB().BeginTrans();
        for (const RenglonGrillaDespachos &r : renglones()) {
            const int id = ObjetoDB().CrearDespachoSalida();
            ASSERT_NE(id, 0);
            ASSERT_TRUE(ObjetoDB().Execute(
                "UPDATE DespachosSalidas SET OnEdit='S', IdDespachos=" + QString::number(r.IdDespacho) +
                    ",FechaEntrada=" + consultas::fechaSql(Fecha) + ",NumeroDespacho=" +
                    platform::db::SqlQuote::text(r.Numero) + ",IdProducto=" + QString::number(r.IdProducto) +
                    ",IdCombinacion=" + QString::number(r.IdCombinacion) + ",IdFacturaSalida=50" +
                    ",FechaSalida=" + consultas::fechaSql(Fecha) +
                    ",Cantidad=" + consultas::importeSql(entrada ? -r.Cant : r.Cant) +
                    " WHERE IdDespachoSalida = " + QString::number(id),
                true));
        }
        ObjetoDB().CommitTrans();
        EXPECT_EQ(enteras, columnasDeSalidas(*conexion, !servidor));
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

// A failure of any exit fails the voucher, shown once with the file's own words, and leaves none of
// its exits.
TEST_P(Salidas, AnExitTheFileRefusesFailsTheVoucherAndLeavesNoneOfItsExits) {
    if (GetParam() == Base::MySql) GTEST_SKIP() << "the server's rows are covered by its own insert";
    ejecutar(
        "CREATE TRIGGER rechazar BEFORE INSERT ON DespachosSalidas WHEN NEW.IdDespachoSalida = 2 BEGIN "
        "SELECT RAISE(ABORT, 'salida rechazada'); END");
    clsDespachos d;
    asignarYLeer(d, {"10"}, {{1, 50}, {2, 50}});
    EXPECT_FALSE(registrar(d, 50));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.contains("salida rechazada"))
        << dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    EXPECT_TRUE(salidas().empty());
}

// An insert that meets a row under the key of the voucher's second exit fails whole as a duplicate:
// it is tried again under a fresh key, and every exit is written once, whole.
TEST_P(Salidas, AVoucherWhoseSecondExitsKeyWasTakenIsWrittenWholeOnTheNextAttempt) {
    if (GetParam() == Base::MySql) GTEST_SKIP() << "a server numbers the exits itself";
    clsDespachos d;
    asignarYLeer(d, {"10"}, {{1, 50}, {2, 50}});
    int intentos = 0;
    bool dentro = false;
    conexion->setStatementHook([&](const QString &sql) {
        if (dentro || !sql.startsWith("INSERT INTO DespachosSalidas")) return;
        // Only the first attempt meets the other copy's row.
        if (++intentos > 1) return;
        dentro = true;
        conexion->execute(
            "INSERT INTO DespachosSalidas (IdDespachoSalida, IdDespachos, OnEdit) VALUES (2, 9, 'S')");
        dentro = false;
    });
    EXPECT_TRUE(registrar(d, 50));
    conexion->setStatementHook({});
    EXPECT_EQ(intentos, 2);
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(salidas(), (std::vector<Salida>{{1, "A", 50, Currency(6)}, {2, "B", 50, Currency(4)}}));
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM DespachosSalidas").toInt(), 2);
}

TEST_P(Salidas, ShortDispatchesAreReportedEachOnce) {
    clsDespachos d;
    // Exactly empty: nothing to report.
    asignarYLeer(d, {"6"}, {{1, 50}});
    EXPECT_TRUE(registrar(d, 50));
    EXPECT_TRUE(d.VerificarStockDespachos(50));
    EXPECT_TRUE(dialogos.shown().empty());
    // Another copy took a unit of A and one of B beyond their stock meanwhile.
    salida(1, "1");
    salida(2, "21");
    d.VaciarCrearGrillaDespachosTemporal();
    EXPECT_TRUE(d.AgregarRegistroAGrillaDespachos("a", Currency(1), 1, "A", "HER001", {}, {}, {}, 7, 1));
    EXPECT_TRUE(d.AgregarRegistroAGrillaDespachos("b", Currency(1), 2, "B", "HER001", {}, {}, {}, 7, 1));
    EXPECT_FALSE(d.VerificarStockDespachos(0));
    EXPECT_EQ(dialogos.texts(),
              (QStringList{"El despacho: A no tiene suficiente stock para el producto: HER001",
                           "El despacho: B no tiene suficiente stock para el producto: HER001"}));
}

TEST_P(Salidas, GridRowsBecomeTheDetailsOfADispatch) {
    clsDespachos d;
    asignarYLeer(d, {"8"}, {});
    d.CrearDespachoDetalles();
    d.CrearDespachoDetalles(9, true);
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM DespachosDetalle").toInt(), 6);
    EXPECT_EQ(platform::CCur(
                  consultar("SELECT Sum(Cantidad) FROM DespachosDetalle WHERE IdDespachoEncabezado = 1")),
              Currency(12));
    EXPECT_EQ(platform::CCur(
                  consultar("SELECT Sum(Cantidad) FROM DespachosDetalle WHERE IdDespachoEncabezado = 2")),
              Currency(22));
    EXPECT_EQ(
        consultar("SELECT COUNT(*) FROM DespachosDetalle WHERE IdDespachoEncabezado = 9 AND Cantidad = 0 AND "
                  "MonedaCosto = 1 AND MonedaVenta = 1 AND OrigenProducto = 1")
            .toInt(),
        2);
    EXPECT_TRUE(dialogos.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Bases, Salidas, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
