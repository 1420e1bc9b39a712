/*
 * Covers the repairs that bring dispatch exits and voucher lines back into agreement, and the
 * assignment that draws on the largest dispatches first, on both Jet and MySQL. The repair tests
 * write vouchers, lines and exits that contradict each other, run one repair and compare
 * DespachosSalidas or the lines' text with what should remain. A line points to its dispatch by
 * the id held as text in Despacho, and an exit repeats dispatch, voucher and product, which is how
 * the two are matched. The assignment tests read the temporary grid instead, and look at both the
 * result and the separate sign that rows were added.
 */
#include "DespachosFixture.h"

#include "platform/files/Paths.h"
#include "support/ProgramFolderScope.h"

#include <QFile>

using namespace despachostest;
using consultastest::Base;

namespace {

// An exit as the tests compare it: dispatch, voucher, product and quantity.
struct Salida {
    int despacho;
    int factura;
    int producto;
    // The sign has a meaning: a positive quantity left the dispatch, and a negative one came back
    // to it.
    Currency cantidad;
    bool operator==(const Salida &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Salida &s) {
    return os << "{" << s.despacho << ", " << s.factura << ", " << s.producto << ", "
              << s.cantidad.toString().toStdString() << "}";
}

// Dispatch 8 (number A123, dated 5/11) of product 7 and the dispatches module on; vouchers and
// their lines are added by each test.
class Reparacion : public DespachosTest {
protected:
    void cargar() override {
        DespachosTest::cargar();
        sesion.ModulosActivos.set(61, true);
        despacho(8, 5, "A123");
        // The last argument gives the product an origin of its own in the dispatch, which is why
        // the rewritten text later reads "China - A123", with the origin first.
        entrada(8, "50", 7, 0, "0", "1");
        ejecutar(
            {"INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (40, 1, 'TOR040', "
             "'Tornillo')"});
    }
    // The placeholder %1 appears twice, so the voucher's visible number equals its internal one.
    // With letter A and point of sale 3, voucher 100 is the "A 0003- 00000100" expected in the
    // log.
    void factura(int nro, int tipo, int dia = 20) {
        ejecutar(
            QStringLiteral("INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, "
                           "Fecha) VALUES (%1, 1, 1, %2, 'A', 3, %1, DateValue('%3/11/2026'))")
                .arg(nro)
                .arg(tipo)
                .arg(dia));
    }
    // A null despachoTexto is written as an SQL null and makes a line without a dispatch;
    // otherwise the text is the dispatch's id, not its number.
    void linea(int nro, int producto, const char *cantidad, const char *despachoTexto,
               const char *detalle = "Martillo") {
        ejecutar(
            QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad, "
                           "Despacho, Detalle) VALUES (%1, %2, 0, %3, %4, '%5')")
                .arg(nro)
                .arg(producto)
                .arg(sql(cantidad))
                .arg(despachoTexto ? QStringLiteral("'%1'").arg(QString::fromUtf8(despachoTexto))
                                   : QStringLiteral("NULL"))
                .arg(QString::fromUtf8(detalle)));
    }
    // The id is given by the caller, so it must be free in the table. Dates and the dispatch's
    // number are not filled in, unlike in the exits that the repair adds.
    void salidaDe(int id, int despachoId, int nro, int producto, const char *cantidad) {
        ejecutar(QStringLiteral(
                     "INSERT INTO DespachosSalidas (IdDespachoSalida, IdDespachos, IdProducto, "
                     "IdCombinacion, IdFacturaSalida, Cantidad, OnEdit) VALUES (%1, %2, %3, 0, %4, %5, 'S')")
                     .arg(id)
                     .arg(despachoId)
                     .arg(producto)
                     .arg(nro)
                     .arg(sql(cantidad)));
    }
    // The order by exit id decides which row of a group is the first, and that is the one that
    // receives the corrected total.
    std::vector<Salida> salidas() {
        platform::db::Recordset rs;
        rs.open(
            "SELECT IdDespachos, IdFacturaSalida, IdProducto, Cantidad FROM DespachosSalidas ORDER BY "
            "IdDespachoSalida",
            *conexion);
        std::vector<Salida> lista;
        for (; !rs.EOF_(); rs.moveNext())
            lista.push_back({rs.field(0).value().toInt(), rs.field(1).value().toInt(),
                             rs.field(2).value().toInt(), platform::CCur(rs.field(3).value())});
        return lista;
    }
};

TEST_P(Reparacion, MissingExitIsAddedWithTheQuantityTheVoucherTypeTakes) {
    struct Caso {
        int tipo;
        const char *cantidad;
    };
    // The voucher's type sets the sign of the added exit for the same line of 5: type 1 takes out
    // 5, type 3 returns 5 as -5, and type 0 moves nothing but still gets its row.
    for (const Caso c : {Caso{1, "5"}, Caso{3, "-5"}, Caso{0, "0"}}) {
        SCOPED_TRACE(c.tipo);
        ejecutar({"DELETE FROM Facturas", "DELETE FROM Facturas_Articulos", "DELETE FROM DespachosSalidas"});
        factura(100, c.tipo);
        linea(100, 7, "5", "8");
        clsDespachos d;
        // False means that an exit was missing and had to be added; true means that none was. This
        // is why the second run over the same voucher answers true and adds no other row.
        EXPECT_FALSE(d.ControlSalidaDespacho(100));
        EXPECT_EQ(salidas(), (std::vector<Salida>{{8, 100, 7, cur(c.cantidad)}}));
        // The two dates have different sources: the entry takes the dispatch's date, the 5th, and
        // the exit the voucher's, the 20th.
        EXPECT_EQ(platform::CDate(consultar("SELECT FechaEntrada FROM DespachosSalidas")).date(),
                  QDate(2026, 11, 5));
        EXPECT_EQ(platform::CDate(consultar("SELECT FechaSalida FROM DespachosSalidas")).date(),
                  QDate(2026, 11, 20));
        EXPECT_EQ(consultar("SELECT NumeroDespacho FROM DespachosSalidas").toString(), "A123");
        EXPECT_TRUE(d.ControlSalidaDespacho(100)) << "run again, nothing is missing";
        EXPECT_EQ(salidas().size(), 1u);
    }
}

// The new id must come after the highest in the whole table, not the highest of this voucher,
// which has no exits yet. Exit 41 belongs to voucher 999 and dispatch 99, and an id counted from
// voucher 100's rows alone could collide with others.
TEST_P(Reparacion, AddedExitTakesTheNextFreeIdAfterAnotherCopysExit) {
    factura(100, 1);
    linea(100, 7, "5", "8");
    salidaDe(41, 99, 999, 7, "1");  // another voucher's exit holds the highest id
    clsDespachos d;
    EXPECT_FALSE(d.ControlSalidaDespacho(100));
    EXPECT_EQ(consultar("SELECT Count(*) FROM DespachosSalidas WHERE IdFacturaSalida = 100").toInt(), 1);
    EXPECT_GT(consultar("SELECT IdDespachoSalida FROM DespachosSalidas WHERE IdFacturaSalida = 100").toInt(),
              41);
}

TEST_P(Reparacion, OrphanExitIsDeletedOrNamesItsDispatchInAMatchingLine) {
    // Invoice 100: a dispatch line of product 7; an exit of product 40 that no line explains.
    factura(100, 1);
    linea(100, 7, "5", "8");
    salidaDe(1, 8, 100, 7, "5");
    salidaDe(2, 8, 100, 40, "3");
    clsDespachos d;
    // The orphan is deleted and the answer is still true, as it speaks only of missing exits.
    // Product 7's exit, which its line explains, is not touched.
    EXPECT_TRUE(d.ControlSalidaDespacho(100));
    EXPECT_EQ(salidas(), (std::vector<Salida>{{8, 100, 7, cur("5")}}));

    // Now a line of product 40 without dispatch and of the exit's quantity: it takes the dispatch.
    salidaDe(2, 8, 100, 40, "3");
    linea(100, 40, "3", nullptr, "Tornillo");
    EXPECT_TRUE(d.ControlSalidaDespacho(100));
    EXPECT_EQ(salidas().size(), 2u);
    EXPECT_EQ(consultar("SELECT Despacho FROM Facturas_Articulos WHERE IdProducto = 40").toString(), "8");
}

// The same orphan as in the previous test survives here, since no line of the voucher names a
// dispatch. Removing orphans depends on at least one line doing so.
TEST_P(Reparacion, VoucherWithoutDispatchLinesIsLeftAloneWithItsOrphans) {
    factura(100, 1);
    linea(100, 7, "5", nullptr);
    salidaDe(2, 8, 100, 40, "3");
    clsDespachos d;
    EXPECT_TRUE(d.ControlSalidaDespacho(100));
    EXPECT_EQ(salidas().size(), 1u);
}

// Exits are compared as a group by dispatch, voucher and product. When their total differs from
// the line's, the first exit takes all of it and the others become 0: exits of 2 and 2 against a
// line of 3 end as 3 and 0. On a credit note the line is still a positive 3, so the result must
// keep the exits' sign, -3 and 0. No row is deleted.
TEST_P(Reparacion, ExitGroupsAreRewrittenToTheLinesTotalKeepingTheirSign) {
    struct Caso {
        const char *nombre;
        int tipo;
        const char *linea;
        std::vector<const char *> exits;
        std::vector<const char *> esperadas;
        int listadas;
    };
    const std::vector<Caso> casos = {
        {"two exits of 2 for a line of 3", 1, "3", {"2", "2"}, {"3", "0"}, 1},
        {"a credit note's returns stay returns", 3, "3", {"-2", "-2"}, {"-3", "0"}, 1},
        {"a line of exactly 1 is repaired too", 1, "1", {"2"}, {"1"}, 1},
        {"totals that agree are left alone", 1, "4", {"2", "2"}, {"2", "2"}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar({"DELETE FROM Facturas", "DELETE FROM Facturas_Articulos", "DELETE FROM DespachosSalidas"});
        factura(100, c.tipo);
        linea(100, 7, c.linea, "8");
        int id = 0;
        for (const char *s : c.exits) salidaDe(++id, 8, 100, 7, s);
        clsDespachos d;
        d.CorregirSalidasVsFacturas();
        std::vector<Salida> esperadas;
        for (const char *s : c.esperadas) esperadas.push_back({8, 100, 7, cur(s)});
        EXPECT_EQ(salidas(), esperadas);
        platform::db::Connection temporal;
        temporal.open(sesion.RutaBaseTemporal);
        platform::db::Recordset mal;
        // The repair leaves its list in the temporary base, with one row per corrected group
        // rather than per exit: the two exits of the first case make a single row.
        mal.open("SELECT IdDespacho, IdProducto, IdFactura FROM DespachosMal", temporal);
        EXPECT_EQ(mal.recordCount(), c.listadas);
        // With no group listed there is no current row, so its fields cannot be read.
        if (c.listadas) {
            EXPECT_EQ(mal.field(0).value().toInt(), 8);
            EXPECT_EQ(mal.field(1).value().toInt(), 7);
            EXPECT_EQ(mal.field(2).value().toInt(), 100);
        }
    }
}

TEST_P(Reparacion, DispatchTextBetweenBracketsIsRewrittenAndLogged) {
    testsupport::ProgramFolderScope programa;
    ejecutar({"UPDATE Opciones SET ControlaOrigenAduanadelosProductos = 'S'"});
    struct Caso {
        const char *nombre;
        std::vector<const char *> detalles;  // the voucher's lines of product 7
        std::vector<const char *> esperados;
    };
    // The text is rewritten only when it is clear what to replace: an opening bracket, some text
    // and a closing one after it, in the single line of that product. With two lines of product 7
    // in the voucher neither is changed, though both hold [A123].
    const std::vector<Caso> casos = {
        {"old number between brackets", {"Martillo [A123] x"}, {"Martillo [China - A123] x"}},
        {"empty brackets", {"Martillo [] x"}, {"Martillo [] x"}},
        {"no brackets", {"Martillo"}, {"Martillo"}},
        {"closing before opening", {"Martillo ]A123["}, {"Martillo ]A123["}},
        {"two lines of the product", {"M [A123]", "M [A123]"}, {"M [A123]", "M [A123]"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar({"DELETE FROM Facturas", "DELETE FROM Facturas_Articulos", "DELETE FROM DespachosSalidas"});
        factura(100, 1);
        for (const char *detalle : c.detalles) linea(100, 7, "1", "8", detalle);
        salidaDe(1, 8, 100, 7, "1");
        clsDespachos d;
        EXPECT_FALSE(d.CorregirNumeroDespachoEnFacturasArticulos(0));
        platform::db::Recordset rs;
        rs.open("SELECT Detalle FROM Facturas_Articulos ORDER BY Id", *conexion);
        std::vector<QString> detalles;
        for (; !rs.EOF_(); rs.moveNext()) detalles.push_back(rs.field(0).value().toString());
        std::vector<QString> esperados(c.esperados.begin(), c.esperados.end());
        EXPECT_EQ(detalles, esperados);
        // All the cases share one program folder, yet each expects only its own text, so every run
        // must start the log afresh. It also has to exist when nothing was corrected, and is then
        // empty.
        QFile log(programa.file(QStringLiteral("Log-Tervosk-NumerosDespachos.txt")));
        // Opened without QIODevice::Text, because that mode would turn CR LF into a plain line
        // feed and hide the difference being checked.
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // A Windows text file, as the family's programs read it: every line ended by CR LF.
        const QByteArray texto = log.readAll();
        const bool corregida = detalles.front() != QString::fromUtf8(c.detalles.front());
        EXPECT_EQ(texto, corregida ? QByteArray("F/V A 0003- 00000100\r\n") : QByteArray())
            << texto.toStdString();
    }
}

// Voucher 101 has neither a header nor lines, so its exits of both products drop to 0, which gives
// the quantities back to the dispatch. The rows themselves stay, and voucher 100's exit keeps its
// 5.
TEST_P(Reparacion, ExitsOfAVoucherThatLostItsLinesAreSetToZero) {
    factura(100, 1);
    linea(100, 7, "5", "8");
    salidaDe(1, 8, 100, 7, "5");
    salidaDe(2, 8, 101, 7, "2");  // voucher 101 was deleted
    salidaDe(3, 8, 101, 40, "1");
    clsDespachos d;
    EXPECT_TRUE(d.ControlSalidaDespachoAnulados());
    EXPECT_EQ(salidas(),
              (std::vector<Salida>{{8, 100, 7, cur("5")}, {8, 101, 7, cur("0")}, {8, 101, 40, cur("0")}}));
}

INSTANTIATE_TEST_SUITE_P(Bases, Reparacion, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// Largest-first: dispatches of 8 (2 available), 6 and 5, visited by their size.
class MayorAMenor : public DespachosTest {
protected:
    // The exit of 6 leaves only 2 of dispatch 1's 8, so the order by size entered (8, 6, 5)
    // differs from the order by what is left (2, 6, 5). Dispatch 4 has the largest quantity, 50,
    // but must not be used because it belongs to another company.
    void cargar() override {
        DespachosTest::cargar();
        despacho(1, 1, "D8");
        despacho(2, 2, "D6", 1, 1, 2);
        despacho(3, 3, "D5");
        despacho(4, 4, "OTRA", 2, 1);  // another company's
        entrada(1, "8", 7, 0, "0", "1");
        entrada(2, "6");
        entrada(3, "5", 7, 0, "0", "1");
        entrada(4, "50");
        salida(1, "6");
    }
    // The result tells whether the whole quantity was covered, while agregado tells whether any
    // row reached the grid. The two can differ, so a caller needs both.
    bool asignarMayor(clsDespachos &d, const char *cantidad, bool &agregado) {
        return d.CargarProductoAGrillaMayorAMenorCantidad(1, 7, 0, cur(cantidad), QStringLiteral("Martillo"),
                                                          Currency(100), Currency(5), QDateTime(), agregado);
    }
};

TEST_P(MayorAMenor, LargestDispatchesAreDrawnOnFirstIgnoringTheGrid) {
    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    bool agregado = false;
    // Each dispatch gives what it has left before the next is tried: 2 from D8, 6 from D6 and the
    // last 2 of the 10 from D5. D8 comes first despite having the least left.
    EXPECT_TRUE(asignarMayor(d, "10", agregado));
    EXPECT_TRUE(agregado);
    EXPECT_EQ(grilla(), (std::vector<Fila>{{1, cur("2"), "Martillo [China - D8] "},
                                           {2, cur("6"), "Martillo [D6 - Brasil] "},
                                           {3, cur("2"), "Martillo [China - D5] "}}));
    // A second line draws on the same quantities: the grid is not consulted.
    EXPECT_TRUE(asignarMayor(d, "1", agregado));
    EXPECT_EQ(grilla().back(), (Fila{1, cur("1"), "Martillo [China - D8] "}));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(MayorAMenor, ShortDispatchesLeaveTheirRowsAndAnswerFalse) {
    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    bool agregado = false;
    // There are 2 + 6 + 5 = 13 to cover 20. The three rows written are not taken back, so false
    // does not mean that the grid is unchanged.
    EXPECT_FALSE(asignarMayor(d, "20", agregado));
    EXPECT_TRUE(agregado);
    EXPECT_EQ(grilla().size(), 3u);
    // With no entries left there is nothing to draw on: the result is false again, but the sign
    // stays false too and the emptied grid gets no rows. Neither shortage shows a message, so
    // telling the user is left to the caller.
    ejecutar({"DELETE FROM DespachosDetalle"});
    clsDespachos otro;
    otro.VaciarCrearGrillaDespachosTemporal();
    bool nada = false;
    EXPECT_FALSE(asignarMayor(otro, "3", nada));
    EXPECT_FALSE(nada);
    EXPECT_TRUE(grilla().empty());
    EXPECT_TRUE(dialogos.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Bases, MayorAMenor, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
