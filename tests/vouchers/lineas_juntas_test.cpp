// The lines of an output voucher go to their table in one insert: the rows stored are those the
// recordset stored one at a time, on both bases.
#include "GrabacionFixture.h"

#include "data/LecturasFijas.h"
#include "support/FalloInyectado.h"
#include "support/SqlCapture.h"
#include "support/SqliteDirecto.h"
#include "vouchers/FilasNuevas.h"

namespace {

using grabaciontest::Base;
using grabaciontest::GrabacionTest;
using platform::Currency;
using platform::db::LockType;

// The columns compared between two stored rows. Id and NroInterno are left out because they differ
// by design between the rows compared.
const QStringList kColumnas{"IdProducto", "IdCombinacion",  "Detalle",  "Unidad",   "Cantidad", "PRECIO",
                            "Descuento",  "DescuentoTexto", "Importe",  "Unidad_1", "Comision", "Alic_IVA",
                            "GNE",        "Cuenta_IVA",     "Despacho", "Entregado"};

// One row's values by column; a column left out is not named by the insert.
using Fila = std::vector<std::pair<const char *, QVariant>>;

// Each test runs once per base. To compare two ways of storing the same rows, a test puts them in
// one table under two values of NroInterno, then pairs them by their position in Id order and
// counts the pairs that differ, column by column.
class LineasJuntasTest : public GrabacionTest {
protected:
    // The file behind the Jet base, opened apart from conexion where a test needs SQLite's own SQL
    // or a failure planted in the table.
    QString ruta() { return dir.file(QStringLiteral("SS.mdb")); }
    bool servidor() const { return GetParam() == Base::MySql; }

    // The rows under NroInterno `nro`, added through a recordset of the lock given.
    void agregar(const QString &tabla, std::int32_t nro, const std::vector<Fila> &filas, LockType lock) {
        platform::db::Recordset rs;
        // The condition matches no row, so the recordset brings the table's columns and starts
        // empty, whatever the table already holds.
        rs.open(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1=2"), *conexion,
                platform::db::CursorType::Dynamic, lock);
        for (const Fila &f : filas) {
            rs.addNew();
            // Set before the row's own values, so each insert names NroInterno even when the row
            // names a single column.
            rs[QStringLiteral("NroInterno")] = nro;
            for (const auto &[columna, valor] : f) rs[QString::fromLatin1(columna)] = valor;
            rs.update();
        }
        // With BatchOptimistic the updated rows wait until this call, which sends them together.
        // With Optimistic each update has already stored its row, so one helper serves both ways.
        rs.updateBatch();
    }

    // Pairs of rows, the n-th of `a` with the n-th of `b` by Id, that differ in the column: in
    // value or in the kind the base keeps it as (text, whole or real number, Null).
    long long diferentes(const QString &tabla, std::int32_t a, std::int32_t b, const QString &columna) {
        // Rows pair by their distance from the lowest Id of their own number: Ids 1, 2, 3 and 7,
        // 8, 9 both give 0, 1, 2. This needs Ids without gaps within each number. A row with no
        // partner joins nothing and counts as no difference, so the number of rows has to be
        // checked separately.
        const QString desde = QStringLiteral(
                                  " FROM %1 x, %1 y WHERE x.NroInterno = %2 AND y.NroInterno = %3 AND "
                                  "x.Id - (SELECT MIN(Id) FROM %1 WHERE NroInterno = %2) = "
                                  "y.Id - (SELECT MIN(Id) FROM %1 WHERE NroInterno = %3)")
                                  .arg(tabla)
                                  .arg(a)
                                  .arg(b);
        // Both conditions treat two Nulls as equal and a Null against a value as different, which
        // a plain <> would not. BINARY keeps the server's collation from taking texts that differ
        // in case, accents or trailing spaces as equal. In SQLite, typeof separates a whole 3 from
        // a real 3.0, which compare as equal.
        const QString distinto =
            servidor()
                ? QStringLiteral(" AND NOT (BINARY x.%1 <=> BINARY y.%1)").arg(columna)
                : QStringLiteral(" AND (typeof(x.%1) IS NOT typeof(y.%1) OR x.%1 IS NOT y.%1)").arg(columna);
        const QString sql = QStringLiteral("SELECT COUNT(*)") + desde + distinto;
        // The SQLite form of the condition runs on the file itself, and only the server form goes
        // through conexion.
        if (servidor()) return contar(sql);
        return testsupport::enteroEnArchivo(ruta(), sql);
    }
    // The Ids under one number in the order they were given, used to count the rows stored.
    QStringList ids(const QString &tabla, std::int32_t nro) {
        return columna(
            QStringLiteral("SELECT Id FROM %1 WHERE NroInterno = %2 ORDER BY Id").arg(tabla).arg(nro));
    }
};

// Money, real numbers, texts with quotes and accents, Null and empty texts, values a column rounds,
// and columns a row does not name, alike on both tables the writer fills.
TEST_P(LineasJuntasTest, RowsSentTogetherAreStoredAsRowsAddedOneByOne) {
    // The backslash is an escape character in a MySQL literal and the apostrophe closes one, so a
    // value spliced badly into the statement would change here. The trailing space shows whether
    // the text is trimmed on the way.
    const QString conComillas = QStringLiteral("O'Higgins \"ñandú\" C:\\tmp [D-2] ");
    // The rows name different sets of columns on purpose. A column left out must get what the
    // table gives by default, while one set to Null must stay Null, so the two cases cannot be
    // merged into one list padded with Nulls. The last row also gives an amount as text with a
    // decimal comma and a price as a whole number, to compare the conversions.
    const std::vector<Fila> filas{
        {{"IdProducto", 7},
         {"IdCombinacion", 0},
         {"Detalle", "Martillo"},
         {"Unidad", Currency(1)},
         {"Cantidad", platform::CCur("2,5")},
         {"PRECIO", platform::CCur("1234,5678")},
         {"Descuento", Currency()},
         {"DescuentoTexto", "0"},
         {"Importe", platform::CCur("3086,42")},
         {"Unidad_1", Currency()},
         {"Comision", platform::CCur("4,5")},
         {"Alic_IVA", platform::CCur("10,5")},
         {"GNE", "G"},
         {"Cuenta_IVA", QString()}},
        {{"IdProducto", 8},
         {"Detalle", conComillas},
         {"DescuentoTexto", ""},
         {"Cuenta_IVA", ""},
         {"GNE", "E"},
         {"Descuento", platform::CCur("-0,0001")}},
        {{"IdProducto", QVariant()},
         {"Detalle", QVariant()},
         {"Cantidad", QVariant()},
         {"Unidad", QVariant()}},
        {{"IdProducto", 9},
         {"PRECIO", 0.123456},
         {"Comision", 2.00005},
         {"Importe", -7.99995},
         {"Unidad", 0.1},
         {"Unidad_1", 1e-7},
         {"Cantidad", platform::CCur("99999999999,9999")}},
        {{"IdProducto", 10}},
        {{"IdProducto", 11}, {"Detalle", "Clavos"}, {"Cantidad", "3,5"}, {"PRECIO", 12}, {"GNE", QString()}},
    };
    for (const QString &tabla :
         {QStringLiteral("Facturas_Articulos"), QStringLiteral("Presupuestos_Articulos")}) {
        // Number 1 holds the rows stored one at a time, the reference, and number 2 the same rows
        // sent together.
        agregar(tabla, 1, filas, LockType::Optimistic);
        agregar(tabla, 2, filas, LockType::BatchOptimistic);

        // Without this count the comparison below could pass on nothing, since rows that were
        // never stored form no pairs.
        EXPECT_EQ(ids(tabla, 2).size(), filas.size()) << tabla.toStdString();
        // Just the third row sets IdProducto to Null, and it must be stored as Null in the
        // reference rows too.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NroInterno = 1 AND IdProducto IS NULL")
                             .arg(tabla)),
                  1);
        for (const QString &c : kColumnas)
            EXPECT_EQ(diferentes(tabla, 1, 2, c), 0) << tabla.toStdString() << "." << c.toStdString();
    }
}

// A text longer than its column goes in or is refused alike, with the same message.
TEST_P(LineasJuntasTest, ATextLongerThanItsColumnIsTreatedAlike) {
    // The long text is the last value of each row, so f.back().first names the column under test
    // further down.
    const std::vector<Fila> filas{{{"IdProducto", 1}, {"DescuentoTexto", QString(60, u'x')}},
                                  {{"IdProducto", 2}, {"Detalle", QString(300, u'ñ')}}};
    for (const Fila &f : filas) {
        // A message stays empty when the base accepts the row, so an empty text below means stored
        // and a full one means refused.
        QString mensajes[2];
        const LockType locks[2] = {LockType::Optimistic, LockType::BatchOptimistic};
        for (int i = 0; i < 2; ++i) {
            try {
                // Number 10 goes through the one-at-a-time way and 11 through the batch.
                agregar(QStringLiteral("Facturas_Articulos"), 10 + i, {f}, locks[i]);
            } catch (const platform::VbError &e) {
                mensajes[i] = e.description();
            }
        }
        EXPECT_EQ(mensajes[0], mensajes[1]) << f.back().first;
        // The server refuses a text that is too long and the file base takes it. Fixing the
        // outcome for each base keeps the test from passing when both ways change together.
        EXPECT_EQ(mensajes[0].isEmpty(), !servidor()) << mensajes[0].toStdString();
        // Rows are compared only when they were accepted, as a refusal leaves no pair to look at.
        if (mensajes[0].isEmpty()) {
            EXPECT_EQ(diferentes(QStringLiteral("Facturas_Articulos"), 10, 11, f.back().first), 0);
        }
        // The next text uses numbers 10 and 11 again, and the pairing starts from the lowest Id of
        // each number, so the rows of this round must go first.
        ejecutar(QStringLiteral("DELETE FROM Facturas_Articulos"));
    }
}

// Rows beyond what one statement takes go in more, in order; rows naming other columns in another.
TEST_P(LineasJuntasTest, ManyRowsGoInAFewStatementsInOrder) {
    std::vector<Fila> filas;
    // These 450 rows name the same columns, so they may share statements. The row added after them
    // does not name Detalle and cannot join them.
    for (int i = 0; i < 450; ++i) filas.push_back({{"IdProducto", i}, {"Detalle", QString::number(i)}});
    filas.push_back({{"IdProducto", 450}});
    // Created before the rows are added, so that their statements are among those it keeps.
    testsupport::SqlCapture captura(*conexion);
    agregar(QStringLiteral("Facturas_Articulos"), 3, filas, LockType::BatchOptimistic);

    const QStringList inserciones = captura.containing(QStringLiteral("INSERT INTO Facturas_Articulos"));
    // 450 rows at 200 a statement make 200, 200 and 50, and the row with other columns takes a
    // fourth statement of its own.
    ASSERT_EQ(inserciones.size(), 4);
    // Each row's group of values opens with "(?", while the list of columns opens with a name, so
    // this count is the number of rows in the statement.
    EXPECT_EQ(inserciones[0].count(QStringLiteral("(?")), 200);
    EXPECT_EQ(inserciones[2].count(QStringLiteral("(?")), 50);
    EXPECT_EQ(inserciones[3].count(QStringLiteral("(?")), 1);
    // Read by Id, the products must run from 0 to 450. A statement sent out of turn, or the odd
    // row sent before the others, would break the sequence.
    QStringList esperados;
    for (int i = 0; i <= 450; ++i) esperados << QString::number(i);
    EXPECT_EQ(
        columna(QStringLiteral("SELECT IdProducto FROM Facturas_Articulos WHERE NroInterno = 3 ORDER BY Id")),
        esperados);
}

// New rows kept apart from a recordset, named in another order than the table's: stored, and left
// as read, as the recordset's waiting rows were with the numbers the writer gave it.
TEST_P(LineasJuntasTest, NewRowsAreStoredAndLeftAsTheRecordsetsWaitingRows) {
    // The position of a name here is the index that poner and valor take below, so changing this
    // order means changing those calls as well. NroInterno is at 1.
    const QString columnas[] = {"Importe", "NroInterno", "GNE",      "Cantidad",      "IdProducto",
                                "Detalle", "Unidad",     "Alic_IVA", "DescuentoTexto"};
    struct Valores {
        std::int32_t producto;
        QString texto, gne;
        Currency importe, cantidad;
    };
    // The second voucher line has null texts and the third empty ones, to see that both ways leave
    // each alike. The large amounts have 15 and 16 significant digits, close to what a double can
    // tell apart.
    const Valores filas[] = {{7, QStringLiteral("O'Higgins \"ñandú\" "), QStringLiteral("G"),
                              platform::CCur("3086,4200"), platform::CCur("2,5")},
                             {8, QString(), QString(), platform::CCur("-0,0001"), Currency()},
                             {9, QStringLiteral(""), QStringLiteral(""), platform::CCur("123456789012,3456"),
                              platform::CCur("99999999999,9999")}};
    for (const QString &tabla :
         {QStringLiteral("Facturas_Articulos"), QStringLiteral("Presupuestos_Articulos")}) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1=2"), *conexion,
                platform::db::CursorType::Dynamic, LockType::BatchOptimistic);
        // One object serves all the rows of a table: its columns are fixed here, nueva opens a
        // row, poner fills it by position and enviar sends what is waiting.
        grabacion::FilasNuevas nuevas(*conexion, tabla, columnas);
        for (const Valores &f : filas) {
            // The same values go to both sides, amounts as doubles, under NroInterno 1 for the
            // recordset and 2 for the new rows.
            const std::pair<const char *, QVariant> enElRecordset[] = {{"Importe", f.importe.toDouble()},
                                                                       {"NroInterno", 1},
                                                                       {"GNE", f.gne},
                                                                       {"Cantidad", f.cantidad.toDouble()},
                                                                       {"IdProducto", f.producto},
                                                                       {"Detalle", f.texto},
                                                                       {"Unidad", f.importe.toDouble()},
                                                                       {"Alic_IVA", f.cantidad.toDouble()},
                                                                       {"DescuentoTexto", f.texto}};
            rs.addNew();
            for (const auto &[columna, valor] : enElRecordset) rs[QString::fromLatin1(columna)] = valor;
            // The row is now waiting but not sent, and it is still the current one, so its values
            // can be read back below as the recordset converted them.
            rs.update();
            nuevas.nueva();
            nuevas.poner(0, f.importe.toDouble());
            nuevas.poner(1, 2);
            nuevas.poner(2, f.gne);
            nuevas.poner(3, f.cantidad.toDouble());
            nuevas.poner(4, f.producto);
            nuevas.poner(5, f.texto);
            nuevas.poner(6, f.importe.toDouble());
            nuevas.poner(7, f.cantidad.toDouble());
            nuevas.poner(8, f.texto);
            for (size_t i = 0; i < std::size(columnas); ++i) {
                if (i == 1) continue;  // NroInterno tells the two apart
                // Both sides are read before anything is sent, so this compares what each keeps in
                // memory. What the base stores is compared after the loop.
                const QVariant leido = rs[columnas[i]].value(), dejado = nuevas.valor(i);
                const std::string nombre = columnas[i].toStdString() + " " + std::to_string(f.producto);
                // The type is checked apart because comparing variants converts between number
                // types: an int 2 and a double 2.0 would pass as equal.
                EXPECT_EQ(dejado.typeId(), leido.typeId()) << nombre;
                // Doubles are compared as plain numbers, so the smallest difference in a converted
                // amount shows.
                if (leido.typeId() == QMetaType::Double)
                    EXPECT_EQ(dejado.toDouble(), leido.toDouble()) << nombre;
                else
                    EXPECT_EQ(dejado, leido) << nombre;
            }
        }
        rs.updateBatch();
        nuevas.enviar();

        EXPECT_EQ(ids(tabla, 2).size(), std::size(filas)) << tabla.toStdString();
        // All the columns are compared, so those that neither side named must also have received
        // the same defaults.
        for (const QString &c : kColumnas)
            EXPECT_EQ(diferentes(tabla, 1, 2, c), 0) << tabla.toStdString() << "." << c.toStdString();
    }
}

// A line's numbers, amounts and texts, set as they are, are left in every kind of column as the
// same values set as variants: amounts beyond what an amount column keeps exactly, too.
TEST_P(LineasJuntasTest, ALinesValuesSetAsTheyAreAreLeftAsVariantsWouldBe) {
    // Columns for a number, texts and amounts. Each value below is tried in each of them, so a
    // text also lands in a numeric column and an amount in a text one.
    const QString columnas[] = {"IdProducto", "Detalle", "Unidad", "Importe", "Alic_IVA", "GNE"};
    const QString tabla = QStringLiteral("Facturas_Articulos");
    // One object takes the values through the overload of their own type and the other through
    // QVariant. Neither is sent here: the test looks only at what valor gives back.
    grabacion::FilasNuevas directas(*conexion, tabla, columnas), generales(*conexion, tabla, columnas);
    // From four decimals alone up to twelve whole digits with four decimals. That is 16
    // significant digits, where going through a double can change the last one.
    const Currency importes[] = {Currency(),
                                 platform::CCur("-0,0001"),
                                 platform::CCur("3086,4200"),
                                 platform::CCur("99999999999,9999"),
                                 platform::CCur("-99999999999,9999"),
                                 platform::CCur("100000000000"),
                                 platform::CCur("123456789012,3456"),
                                 platform::CCur("-876543210987,6543"),
                                 platform::CCur("332871103219,0289")};
    // Zero, a negative number and the largest 32-bit one.
    const std::int32_t numeros[] = {0, -7, 2147483647};
    // The second value is half of 0,0001, the last decimal a Currency keeps, and the third has
    // more than four decimals, so both depend on how the column rounds.
    const double reales[] = {2.5, -0.00005, 123456789012.34567};
    const QString textos[] = {QString(), QStringLiteral(""), QStringLiteral("G"), QStringLiteral("12,5")};
    // Compares the latest row of both objects, so it must be called right after the same value has
    // been set in each.
    const auto comparar = [&](size_t i, const std::string &caso) {
        const QVariant directo = directas.valor(i), general = generales.valor(i);
        const std::string nombre = columnas[i].toStdString() + " " + caso;
        EXPECT_EQ(directo.typeId(), general.typeId()) << nombre;
        EXPECT_EQ(directo.isNull(), general.isNull()) << nombre;
        if (general.typeId() == QMetaType::Double)
            EXPECT_EQ(directo.toDouble(), general.toDouble()) << nombre;
        else
            EXPECT_EQ(directo, general) << nombre;
    };
    for (size_t i = 0; i < std::size(columnas); ++i) {
        for (const Currency &importe : importes) {
            // A new row for each value, so that nothing set in the case before can be taken for
            // the result of this one.
            directas.nueva();
            generales.nueva();
            directas.poner(i, importe);
            // The explicit QVariant selects the general overload, and the amount goes in as a
            // double, the form the recordset receives it in above.
            generales.poner(i, QVariant(importe.toDouble()));
            comparar(i, importe.toString().toStdString());
        }
        for (const std::int32_t numero : numeros) {
            directas.nueva();
            generales.nueva();
            directas.poner(i, numero);
            generales.poner(i, QVariant(numero));
            comparar(i, std::to_string(numero));
        }
        for (const double real : reales) {
            directas.nueva();
            generales.nueva();
            directas.poner(i, real);
            generales.poner(i, QVariant(real));
            comparar(i, std::to_string(real));
        }
        for (const QString &texto : textos) {
            directas.nueva();
            generales.nueva();
            directas.poner(i, texto);
            generales.poner(i, QVariant(texto));
            comparar(i, "'" + texto.toStdString() + "'");
        }
    }
}

// Rows beyond what one statement takes go in more, in order; none is sent twice.
TEST_P(LineasJuntasTest, ManyNewRowsGoInAFewStatementsInOrder) {
    const QString columnas[] = {"NroInterno", "IdProducto"};
    testsupport::SqlCapture captura(*conexion);
    grabacion::FilasNuevas nuevas(*conexion, QStringLiteral("Facturas_Articulos"), columnas);
    for (int i = 0; i < 450; ++i) {
        nuevas.nueva();
        nuevas.poner(0, 3);
        nuevas.poner(1, i);
    }
    nuevas.enviar();
    // The second call finds nothing waiting. Had the first left its rows in place, the statements
    // would be 6 instead of 3.
    nuevas.enviar();

    const QStringList inserciones = captura.containing(QStringLiteral("INSERT INTO Facturas_Articulos"));
    ASSERT_EQ(inserciones.size(), 3);
    EXPECT_EQ(inserciones[0].count(QStringLiteral("(?")), 200);
    EXPECT_EQ(inserciones[2].count(QStringLiteral("(?")), 50);
    QStringList esperados;
    for (int i = 0; i < 450; ++i) esperados << QString::number(i);
    EXPECT_EQ(
        columna(QStringLiteral("SELECT IdProducto FROM Facturas_Articulos WHERE NroInterno = 3 ORDER BY Id")),
        esperados);
}

// A column the table lacks is refused before any row, as a recordset's field would be.
TEST_P(LineasJuntasTest, NewRowsOfAColumnTheTableLacksAreRefused) {
    const QString columnas[] = {"NroInterno", "NoEsUnaColumna"};
    try {
        // The refusal has to come from the constructor, before a row exists. If it is accepted,
        // the next line records the failure.
        grabacion::FilasNuevas nuevas(*conexion, QStringLiteral("Facturas_Articulos"), columnas);
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas_Articulos")), 0);
}

// While a run keeps its reads, a table's columns are read once for all the rows it sets; names
// the table lacks are refused still, and the columns are read again once the reads are forgotten
// (an undone unit) and outside a run.
TEST_P(LineasJuntasTest, ARunReadsATablesColumnsOnceWhileItKeepsItsReads) {
    const QString tabla = QStringLiteral("Facturas_Articulos");
    const QString columnas[] = {"NroInterno", "IdProducto"};
    const QString ajenas[] = {"NroInterno", "NoEsUnaColumna"};
    testsupport::SqlCapture captura(*conexion);
    // Counts the column readings by their text: a select whose condition matches no row.
    const auto lecturas = [&] { return captura.containing(QStringLiteral("WHERE 1=2")).size(); };
    // Each call builds its own FilasNuevas, so columns reused between calls must be kept outside
    // that object. IdProducto is ten times the number, which lets the final query show which calls
    // wrote.
    const auto escribir = [&](int nro) {
        grabacion::FilasNuevas nuevas(*conexion, tabla, columnas);
        nuevas.nueva();
        nuevas.poner(0, nro);
        nuevas.poner(1, 10 * nro);
        nuevas.enviar();
    };
    {
        // The run lasts as long as this object, and the closing brace of the block ends it.
        data::LecturasFijas fijas;
        for (int nro = 1; nro <= 3; ++nro) escribir(nro);
        EXPECT_EQ(lecturas(), 1);
        // Columns the table lacks cost a second reading and are refused, and the columns already
        // kept go on serving: number 4 below adds no reading.
        EXPECT_THROW(grabacion::FilasNuevas ajena(*conexion, tabla, ajenas), platform::VbError);
        EXPECT_EQ(lecturas(), 2);
        escribir(4);
        EXPECT_EQ(lecturas(), 2);
        // After this, number 5 has to read the columns again and number 6 uses that reading, so
        // the count goes from 2 to 3.
        data::LecturasFijas::olvidar();
        escribir(5);
        escribir(6);
        EXPECT_EQ(lecturas(), 3);
    }
    escribir(7);
    escribir(8);
    // Outside the run numbers 7 and 8 read the columns once each, which takes the count from 3 to
    // 5.
    EXPECT_EQ(lecturas(), 5);
    EXPECT_EQ(columna(QStringLiteral("SELECT IdProducto FROM Facturas_Articulos ORDER BY NroInterno")),
              QStringList({"10", "20", "30", "40", "50", "60", "70", "80"}));
}

// A sale of ten lines, some with values at the edges of their columns.
class EscrituraDeLineasTest : public LineasJuntasTest {
protected:
    // Builds the voucher in memory without saving it. Its products are numbered 1 to 10 in line
    // order, and other tests rely on 10 being the last.
    std::unique_ptr<clsComprobantes> venta() {
        auto c = comprobante({});
        struct Linea {
            QString detalle;
            const char *cantidad, *precio, *descuento, *iva;
            QString descuentoTexto;
        };
        // The amounts in kLineas follow from these values, rounded to cents. The first line is 2,5
        // x 1234,5678 = 3086,4195, kept as 3086,42. The second is 3 x 10,1234 = 30,3702, less 10 %
        // 27,33. The third is too small and gives 0. The fourth is -99999,9999 less 33,3333 %, or
        // -66666,7.
        const Linea lineas[] = {
            {QStringLiteral("Martillo"), "2,5", "1234,5678", "0", "21", QString()},
            {QStringLiteral("O'Higgins \"ñandú\" C:\\tmp "), "3", "10,1234", "10", "10,5",
             QStringLiteral("10")},
            {QStringLiteral(""), "0,0001", "0,0001", "0", "0", QStringLiteral("")},
            {QString(), "-1", "99999,9999", "33,3333", "27", QStringLiteral("33,3333")},
        };
        for (int i = 0; i < 10; ++i) {
            // Lines from the fifth on repeat the fourth one's amounts, with a description of their
            // own so that their order can be checked.
            const Linea &l = lineas[std::min(i, 3)];
            clsComprobantesItems &item = *c->items(c->AddItem(i + 1, 0));
            item.Detalle = i < 4 ? l.detalle : QStringLiteral("Linea %1").arg(i);
            item.Cantidad = platform::CCur(l.cantidad);
            item.PRECIO = platform::CCur(l.precio);
            item.Descuento = platform::CCur(l.descuento);
            item.DescuentoTexto = l.descuentoTexto;
            item.IVAVentas = platform::CCur(l.iva);
            item.Comision = platform::CCur("4,5");
            // Only the third line carries a second unit, so a value that slid to a neighbouring
            // line would show.
            item.Unidad_1 = i == 2 ? Currency(2) : Currency();
        }
        return c;
    }
    // Every line of the voucher as read back, a text per row.
    QStringList lineas(std::int32_t nro) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Facturas_Articulos WHERE NroInterno = %1 ORDER BY Id").arg(nro),
                *conexion);
        QStringList filas;
        for (; !rs.EOF_(); rs.moveNext()) {
            QStringList valores;
            for (const QString &c : kColumnas) {
                const QVariant v = rs.value(c);
                // The type name goes in front of the value, so a whole 1 and a real 1 give
                // different texts, and a Null gives NULL where an empty text gives "QString:".
                valores << (v.isNull() ? QStringLiteral("NULL")
                                       : QString::fromLatin1(v.typeName()) + ':' + v.toString());
            }
            filas << valores.join(u'|');
        }
        return filas;
    }
};

// What the recordset stored for these lines one row at a time, alike on both bases.
const QStringList kLineas{
    QString::fromUtf8("int:1|int:0|QString:Martillo|double:1|double:2.5|double:1234.5678|double:0|QString:|"
                      "double:3086.42|double:0|double:4.5|double:21|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:2|int:0|QString:O'Higgins \"ñandú\" C:\\tmp "
                      "|double:1|double:3|double:10.1234|double:10|QString:10|double:27.33|double:0|double:4."
                      "5|double:10.5|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:3|int:0|QString:|double:1|double:1e-04|double:1e-04|double:0|QString:|double:0|"
                      "double:2|double:4.5|double:0|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:4|int:0|QString:|double:1|double:-1|double:99999.9999|double:33.3333|QString:33,"
                      "3333|double:-66666.7|double:0|double:4.5|double:27|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:5|int:0|QString:Linea "
                      "4|double:1|double:-1|double:99999.9999|double:33.3333|QString:33,3333|double:-66666.7|"
                      "double:0|double:4.5|double:27|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:6|int:0|QString:Linea "
                      "5|double:1|double:-1|double:99999.9999|double:33.3333|QString:33,3333|double:-66666.7|"
                      "double:0|double:4.5|double:27|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:7|int:0|QString:Linea "
                      "6|double:1|double:-1|double:99999.9999|double:33.3333|QString:33,3333|double:-66666.7|"
                      "double:0|double:4.5|double:27|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:8|int:0|QString:Linea "
                      "7|double:1|double:-1|double:99999.9999|double:33.3333|QString:33,3333|double:-66666.7|"
                      "double:0|double:4.5|double:27|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:9|int:0|QString:Linea "
                      "8|double:1|double:-1|double:99999.9999|double:33.3333|QString:33,3333|double:-66666.7|"
                      "double:0|double:4.5|double:27|QString:G|QString:|NULL|NULL"),
    QString::fromUtf8("int:10|int:0|QString:Linea "
                      "9|double:1|double:-1|double:99999.9999|double:33.3333|QString:33,3333|double:-66666.7|"
                      "double:0|double:4.5|double:27|QString:G|QString:|NULL|NULL")};

// Saves the sale through the voucher writer and compares the rows with the fixed texts of kLineas,
// the same for both bases. A change in rounding, type or default of a line column shows here, as
// does a second insert.
TEST_P(EscrituraDeLineasTest, TheVoucherLinesAreStoredAsBeforeInOneInsert) {
    auto c = venta();
    ArgumentosGrabacion a;
    testsupport::SqlCapture captura(*conexion);
    const std::int32_t nro = grabar(*c, a);
    ASSERT_GT(nro, 0);

    const QStringList filas = lineas(nro);
    EXPECT_EQ(filas, kLineas);
    const QStringList inserciones = captura.containing(QStringLiteral("INSERT INTO Facturas_Articulos"));
    ASSERT_EQ(inserciones.size(), 1);
    EXPECT_EQ(inserciones[0].count(QStringLiteral("(?")), 10);
}

// Cut in three output vouchers, each writes its own lines in one insert.
TEST_P(EscrituraDeLineasTest, EachOutputVoucherWritesItsLinesInOneInsert) {
    auto c = venta();
    ArgumentosGrabacion a;
    // Ten lines at four a voucher make three vouchers of 4, 4 and 2 lines.
    a.ItemsporComprobante = 4;
    testsupport::SqlCapture captura(*conexion);
    ASSERT_GT(grabar(*c, a), 0);

    ASSERT_EQ(generados.size(), 3u);
    const QStringList inserciones = captura.containing(QStringLiteral("INSERT INTO Facturas_Articulos"));
    ASSERT_EQ(inserciones.size(), 3);
    const int porSalida[] = {4, 4, 2};
    // Statement i must belong to voucher i: the rows it sends are counted against the lines stored
    // under that voucher's number.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inserciones[i].count(QStringLiteral("(?")), porSalida[i]) << i;
        EXPECT_EQ(lineas(generados[size_t(i)]).size(), porSalida[i]) << i;
    }
}

// A line the base refuses, the last one, takes the voucher back whole with the refusal's message.
TEST_P(EscrituraDeLineasTest, ALineTheBaseRefusesLeavesNothingWritten) {
    auto c = venta();
    // Makes the base refuse just the line of product 10, the last one of venta, so the header and
    // the nine lines before it are already under way when the error comes.
    testsupport::hacerFallar(*conexion, ruta(), QStringLiteral("INSERT"),
                             QStringLiteral("Facturas_Articulos"), QStringLiteral("fallo_inyectado"),
                             QStringLiteral("NEW.IdProducto = 10"));
    ArgumentosGrabacion a;
    QString mensaje;
    std::int32_t nro = 0;
    try {
        nro = grabar(*c, a);
    } catch (const platform::VbError &e) {
        // Only the handler gives -1, so the check below proves that the error reached the caller
        // instead of being turned into a return value.
        nro = -1;
        mensaje = e.description();
    }
    testsupport::dejarDeFallar(*conexion, ruta());

    EXPECT_EQ(nro, -1);
    // The text belongs to the planted refusal, so finding it shows that undoing the voucher did
    // not replace the original message with another.
    EXPECT_TRUE(mensaje.contains(QStringLiteral("rechazado"))) << mensaje.toStdString();
    // The header and the other tables are counted as well as the lines, since the whole save has
    // to be undone and not only its last insert.
    for (const char *tabla : {"Facturas", "Facturas_Articulos", "CtaCte", "Caja"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)), 0) << tabla;
}

// The derived fixture is a suite of its own for GoogleTest: it needs its own instantiation, and
// the tests of its parent do not run again under it.
INSTANTIATE_TEST_SUITE_P(Bases, EscrituraDeLineasTest, ::testing::Values(Base::Jet, Base::MySql),
                         grabaciontest::nombreBase);

INSTANTIATE_TEST_SUITE_P(Bases, LineasJuntasTest, ::testing::Values(Base::Jet, Base::MySql),
                         grabaciontest::nombreBase);

}  // namespace
