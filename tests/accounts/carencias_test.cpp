/*
 * Checks how clsCarencias works out the waiting days a customer is granted and has used, on a Jet
 * file and on MySQL. The customer's start date and the clock give the months of seniority, and
 * these pick a row of the day ranges for the product in force; the days used are added up from the
 * last anniversary. SetUp loads the customers, plans, ranges and usage that the expected numbers
 * are derived from, so changing a row there can alter several cases. Some cases then replace a
 * table or move the clock to reach the edges.
 */
#include "CuentasFixture.h"

#include "accounts/clsCarencias.h"
#include "support/FalloInyectado.h"

using namespace cuentastest;

namespace {

// Today is 10/03/2024. Start dates of customers 5 (10/02/2023, 13 months), 6 (10/03/2023, 12),
// 8 (10/12/2023, 3) and 9 (29/02/2024); customer 7 has none. Plan A grants 5 days the first three
// months, 10 up to the thirteenth and 30 after; plan B 7 always.
class Carencias : public CuentasTest {
protected:
    // The base class prepares the connection, so it runs first. A skip raised there ends only the
    // base SetUp, and without the check these inserts would still run.
    void SetUp() override {
        CuentasTest::SetUp();
        if (IsSkipped()) return;
        // Several rows exist to be ignored. Customer 7 has a date, but in another additional
        // field; the range with a null start would grant 99 days; and customer 9's usage lies in
        // 2025, ahead of the fixed clock, until a case moves it.
        ejecutar({
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (3, 'CLIENTES', 'Ben. Fecha "
            "Alta', 1)",
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (4, 'CLIENTES', 'Otro campo', "
            "1)",
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (3, "
            "'CLIENTES', 5, 0, "
            "'10/02/2023')",
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (3, "
            "'CLIENTES', 6, 0, "
            "'10/03/2023')",
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (3, "
            "'CLIENTES', 8, 0, "
            "'10/12/2023')",
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (3, "
            "'CLIENTES', 9, 0, "
            "'29/02/2024')",
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (4, "
            "'CLIENTES', 7, 0, "
            "'01/01/2020')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (100, 1, 'PLAN-A', 'Plan A')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (101, 1, 'PLAN-B', 'Plan "
            "d''Oro')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (102, 2, 'PLAN-C', 'Otra "
            "empresa')",
            "INSERT INTO Carencias_Tablas (IdProducto, DesdeMes, HastaMes, Dias) VALUES (100, NULL, 50, 99)",
            "INSERT INTO Carencias_Tablas (IdProducto, DesdeMes, HastaMes, Dias) VALUES (100, 0, 3, 5)",
            "INSERT INTO Carencias_Tablas (IdProducto, DesdeMes, HastaMes, Dias) VALUES (100, 3, 13, 10)",
            "INSERT INTO Carencias_Tablas (IdProducto, DesdeMes, HastaMes, Dias) VALUES (100, 13, 9999, 30)",
            "INSERT INTO Carencias_Tablas (IdProducto, DesdeMes, HastaMes, Dias) VALUES (101, 0, 9999, 7)",
            "INSERT INTO Carencias_Tablas (IdProducto, DesdeMes, HastaMes, Dias) VALUES (102, 0, 9999, 1)",
            // Customer 5 moved to plan B, plan A governing until tomorrow; customer 6 moved today.
            "INSERT INTO Carencias (IdCarencia, IdCliente, IdProducto, IdProductoAunActivo, "
            "FechaActivacionIdProducto) "
            "VALUES (1, 5, 101, 100, '2024-03-11 00:00:00')",
            "INSERT INTO Carencias (IdCarencia, IdCliente, IdProducto, IdProductoAunActivo, "
            "FechaActivacionIdProducto) "
            "VALUES (2, 6, 101, 100, '2024-03-10 00:00:00')",
            // Customer 5 under plan A: 6 days before the last anniversary (10/02/2024), 4 + 2 after.
            "INSERT INTO Carencias_Usadas (IdCliente, IdProducto, Fecha, DiasUsados) VALUES (5, 100, "
            "'2024-02-09 "
            "00:00:00', 6)",
            "INSERT INTO Carencias_Usadas (IdCliente, IdProducto, Fecha, DiasUsados) VALUES (5, 100, "
            "'2024-02-10 "
            "00:00:00', 4)",
            "INSERT INTO Carencias_Usadas (IdCliente, IdProducto, Fecha, DiasUsados) VALUES (5, 100, "
            "'2024-03-01 "
            "00:00:00', 2)",
            "INSERT INTO Carencias_Usadas (IdCliente, IdProducto, Fecha, DiasUsados) VALUES (5, 101, "
            "'2024-03-01 "
            "00:00:00', 9)",
            "INSERT INTO Carencias_Usadas (IdCliente, IdProducto, Fecha, DiasUsados) VALUES (9, 100, "
            "'2025-02-27 "
            "00:00:00', 5)",
            "INSERT INTO Carencias_Usadas (IdCliente, IdProducto, Fecha, DiasUsados) VALUES (9, 100, "
            "'2025-02-28 "
            "00:00:00', 3)",
        });
    }

    // Counts every message since the test began, so within a case the expected numbers accumulate.
    size_t avisos() const { return dialogos.shown().size(); }
};

TEST_P(Carencias, WholeMonthsAndYearsBetweenTwoDates) {
    clsCarencias c;
    // A month counts once its day is reached, or the month's last day when it has no such day:
    // 31/01/2023 to 28/02/2023 is 1 and to 27/02/2023 is 0. An empty date gives 0.
    const struct {
        const char *desde, *hasta;
        int meses;
    } meses[] = {
        {"31/01/2024", "29/02/2024", 1}, {"31/01/2023", "28/02/2023", 1}, {"31/01/2023", "27/02/2023", 0},
        {"15/01/2024", "14/02/2024", 0}, {"15/01/2024", "15/02/2024", 1}, {"15/01/2024", "20/03/2025", 14},
        {"10/05/2024", "25/05/2024", 0}, {"10/05/2024", "01/05/2024", 0}, {"", "01/05/2024", 0}};
    for (const auto &m : meses)
        EXPECT_EQ(c.GetMesesEntreFechas(m.desde, m.hasta), m.meses) << m.desde << " " << m.hasta;
    // Years do not shorten the day as months do: from 29/02/2024, 28/02/2025 still gives 0 and
    // 01/03/2025 gives 1. With the dates reversed the result can be negative: 2025 - 2026 = -1,
    // and December is already past May, so no further year is taken off.
    const struct {
        const char *desde, *hasta;
        int anios;
    } anios[] = {{"29/02/2024", "28/02/2025", 0},  {"29/02/2024", "01/03/2025", 1},
                 {"10/05/2020", "10/05/2025", 5},  {"11/05/2020", "10/05/2025", 4},
                 {"10/05/2026", "10/12/2025", -1}, {"10/05/2020", "", 0}};
    for (const auto &a : anios)
        EXPECT_EQ(c.GetAñosEntreFechas(a.desde, a.hasta), a.anios) << a.desde << " " << a.hasta;
}

TEST_P(Carencias, DaysGrantedFollowTheSeniorityAndTheProductInForce) {
    clsCarencias c;
    // At a boundary the range that begins there applies: 3 months takes 3 to 13 and grants 10
    // days, and 13 months takes 13 to 9999 and grants 30. For PLAN-B, customer 5 still gets plan
    // A's 30 because the change starts on 11/03, while customer 6, whose change starts today, gets
    // plan B's 7.
    const struct {
        const char *caso;
        const char *producto;
        std::int32_t cliente;
        int dias;
    } casos[] = {
        {"13 months: the open-ended row", "PLAN-A", 5, 30},
        {"12 months: still the month ranges", "PLAN-A", 6, 10},
        {"3 months: not the range ending at 3", "PLAN-A", 8, 10},
        {"plan A still governs until tomorrow", "PLAN-B", 5, 30},
        {"activated today: the registered plan", "PLAN-B", 6, 7},
        {"unknown code: product 0", "NADA", 5, 0},
        {"a code of another company", "PLAN-C", 5, 0},
        {"a code with an apostrophe", "PLAN-'A", 5, 0},
    };
    for (const auto &k : casos) EXPECT_EQ(c.GetDiasTotales(k.producto, k.cliente), k.dias) << k.caso;
    EXPECT_EQ(avisos(), 0u);
}

TEST_P(Carencias, ATableOfOnlyMonthsAndDaysGrantsTheSameDays) {
    ejecutar("DROP TABLE Carencias_Tablas");
    ejecutar(
        "CREATE TABLE Carencias_Tablas (IdProducto INTEGER, DesdeMes INTEGER, HastaMes INTEGER, Dias "
        "INTEGER)");
    // The highest range of plan A goes in first, the reverse of SetUp, so the right row cannot be
    // found by relying on the order of insertion.
    for (const char *fila : {"100, 13, 9999, 30", "101, 0, 9999, 7", "100, 3, 13, 10", "100, 0, 3, 5"})
        ejecutar(
            QStringLiteral("INSERT INTO Carencias_Tablas (IdProducto, DesdeMes, HastaMes, Dias) VALUES (") +
            QLatin1String(fila) + QStringLiteral(")"));
    clsCarencias c;
    const struct {
        const char *producto;
        std::int32_t cliente;
        int dias;
    } casos[] = {{"PLAN-A", 5, 30}, {"PLAN-A", 6, 10}, {"PLAN-A", 8, 10}, {"PLAN-B", 6, 7}};
    for (const auto &k : casos)
        EXPECT_EQ(c.GetDiasTotales(k.producto, k.cliente), k.dias) << k.producto << " " << k.cliente;
    EXPECT_EQ(avisos(), 0u);
}

TEST_P(Carencias, ACustomerWithoutAStartDateIsToldAndGetsMonthZeroAndNoDaysUsed) {
    clsCarencias c;
    EXPECT_EQ(c.GetFechaAlta(5), "10/02/2023");
    EXPECT_EQ(c.GetFechaAltaCliente(5), "10/02/2023");
    EXPECT_EQ(avisos(), 0u);
    // Without a start date the seniority is taken as 0 months, which falls in the range from 0 to
    // 3 and grants 5 days, and the user is told.
    EXPECT_EQ(c.GetDiasTotales("PLAN-A", 7), 5);
    ASSERT_EQ(avisos(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text,
              "El cliente no tiene una fecha de alta indicada en Campos Adicionales -> 'Ben. Fecha Alta'");
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    // The same object warns again for the same customer, so each query that needs the missing date
    // adds a message.
    EXPECT_EQ(c.GetDiasUsados("PLAN-A", 7), 0);
    EXPECT_EQ(avisos(), 2u);
    ejecutar("UPDATE ComodinesValores SET Valor = 'pronto' WHERE IdCampo = 8");
    // Text that is not a date counts as no date: the answer is empty and the user is told, just as
    // when the field has no value.
    EXPECT_EQ(c.GetFechaAlta(8), "");
    EXPECT_EQ(avisos(), 3u);
}

TEST_P(Carencias, DaysUsedCountFromTheLastAnniversary) {
    // The start on 10/02/2023 puts the last anniversary on 10/02/2024. Usage on that very day
    // counts, so the sum is 4 + 2 = 6.
    EXPECT_EQ(clsCarencias().GetDiasUsados("PLAN-A", 5), 6);
    EXPECT_EQ(clsCarencias().GetDiasUsados("PLAN-B", 5), 9)
        << "under the code's product, not the one in force";
    EXPECT_EQ(clsCarencias().GetDiasUsados("PLAN-A", 6), 0);
    // Started on 29/02/2024: on 01/03/2025 the anniversary is 28/02/2025.
    platform::Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    // Only the 3 days of 28/02/2025 count, not the 5 of the day before. The anniversary moves back
    // to the last day of February here, whereas GetAñosEntreFechas completes the year on 01/03.
    EXPECT_EQ(clsCarencias().GetDiasUsados("PLAN-A", 9), 3);
}

TEST_P(Carencias, ARegistrationIsSavedWithTheProductsCodeAndName) {
    // The object must be created before the table is emptied: the check further down relies on it
    // still holding customer 5's old registration.
    clsCarencias c;
    ejecutar("DELETE FROM Carencias");
    // Registering the same customer and product twice is allowed and gives two rows. Product 999
    // does not exist, so the call answers false without showing a message.
    EXPECT_TRUE(c.AgregarCarencia(6, 101));
    EXPECT_TRUE(c.AgregarCarencia(6, 101));
    EXPECT_FALSE(c.AgregarCarencia(6, 999));
    EXPECT_EQ(avisos(), 0u);
    platform::db::Recordset rs;
    rs.open(
        "SELECT IdCliente, IdProducto, CODIGO, Descripcion, IdProductoAunActivo, FechaActivacionIdProducto "
        "FROM Carencias ORDER BY IdCarencia",
        *conexion);
    for (int fila = 0; fila < 2; ++fila, rs.moveNext()) {
        ASSERT_FALSE(rs.EOF_());
        QStringList valores;
        // Nulls are spelled out because toString() would turn them into empty text, hiding the
        // difference between a column never set and one set to nothing.
        for (int i = 0; i < rs.fieldCount(); ++i)
            valores << (rs.field(i).value().isNull() ? QStringLiteral("<null>")
                                                     : rs.field(i).value().toString());
        // Code and name pass NullDefault, which has always turned an apostrophe into "_".
        EXPECT_EQ(valores.join('|'), "6|101|PLAN-B|Plan d_Oro|<null>|<null>");
    }
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(texto("SELECT MAX(IdCarencia) FROM Carencias"), "2");
    // The stamp comes from the program's clock on both databases, so it can be compared exactly
    // even on MySQL.
    EXPECT_EQ(consultar("SELECT FechaALTA FROM Carencias WHERE IdCarencia = 1").toDateTime(),
              platform::Clock::now());
    // The object keeps the registrations it read: customer 5's plan A still governs there.
    EXPECT_EQ(c.GetDiasTotales("PLAN-B", 5), 30);
    // A new object finds no registration for customer 5, so the product of the code itself applies
    // and plan B grants its 7 days.
    EXPECT_EQ(clsCarencias().GetDiasTotales("PLAN-B", 5), 7);

    // The refusal is installed only now, after the two good registrations. The failed one must
    // answer false, show the database's message and leave the count at 2.
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", "Carencias");
    EXPECT_FALSE(c.AgregarCarencia(5, 100));
    ASSERT_EQ(avisos(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.contains("rechazado")) << dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Carencias"), 2);
}

INSTANTIATE_TEST_SUITE_P(Bases, Carencias, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
