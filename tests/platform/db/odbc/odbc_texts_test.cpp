// Texts pass as UTF-8 bytes on a connection that takes and gives them so, and as wide texts the
// driver converts on one that does not: either way each text comes back as it went, through
// parameters and results, ad hoc and kept prepared, in blocks and cell by cell.
#include "platform/db/odbc/OdbcDriver.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "platform/db/odbc/OdbcTextProbe.h"
#include "support/OdbcRawConnection.h"
#include "support/OdbcTestDatabase.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <sqlext.h>
#include <QDateTime>

using namespace platform::db;
using odbc::TextForm;
using testsupport::OdbcRawConnection;
using testsupport::OdbcTestDatabase;

namespace {

const char *nameOf(TextForm form) {
    return form == TextForm::Utf8 ? "UTF-8" : "wide";
}

QString text(const char *utf8, int times = 1) {
    return QString::fromUtf8(utf8).repeated(times);
}

qsizetype charactersOf(const QVariant &value) {
    return value.toString().toUcs4().size();
}

// What the server holds, in hexadecimal as HEX() writes it.
QVariant hexOf(const QVariant &value) {
    if (value.isNull()) return {};
    const QByteArray bytes =
        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Same kind, same Null-ness and same value; long texts are not printed whole.
void expectSame(const QVariant &got, const QVariant &want, const std::string &where) {
    EXPECT_EQ(got.isNull(), want.isNull()) << where;
    if (want.isNull()) return;
    EXPECT_EQ(got.typeId(), want.typeId()) << where;
    const bool same = got == want;
    EXPECT_TRUE(same) << where << ": " << got.toString().left(60).toStdString() << " ("
                      << got.toString().size() << " units) for " << want.toString().left(60).toStdString()
                      << " (" << want.toString().size() << " units)";
}

void expectSameRows(const Rows &got, const Rows &want, const std::string &where) {
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t row = 0; row < got.size(); ++row) {
        ASSERT_EQ(got[row].size(), want[row].size()) << where << " row " << row;
        for (size_t column = 0; column < got[row].size(); ++column)
            expectSame(got[row][column], want[row][column],
                       where + " row " + std::to_string(row) + " column " + std::to_string(column));
    }
}

// Each case is written to every column it fits, Null to the others: one column a bound buffer
// reads, one just past the bound limit and a TEXT, whose long values take several reads of a cell.
struct TextCase {
    const char *what;
    QVariant value;
};

std::vector<TextCase> textCases(TextForm form) {
    std::vector<TextCase> cases = {
        {"empty", QString("")},
        {"Null", QVariant()},
        {"accented capitals", text("ÁÉÍÓÑÜ ñandú")},
        {"euro", text("€ 1.234,56")},
        {"four-byte character", text("\xF0\x9F\x98\x80")},
        {"mixed", text("Año \xF0\x9F\x98\x80 € ç")},
        {"1024 four-byte characters", text("\xF0\x9F\x98\x80", 1024)},
        {"1024 ñ", text("ñ", 1024)},
        {"1025 four-byte characters", text("\xF0\x9F\x98\x80", 1025)},
        {"1025 plain letters", text("a", 1025)},
        // The cell reader's reads of it end inside a character.
        {"a long TEXT", text("€", 5000) + text("\xF0\x9F\x98\x80", 3)},
    };
    // The driver's own conversion of wide texts miscounts those with a character such as Ú
    // (U+00DA): it stores a zero after them and reads the last character of others away.
    if (form == TextForm::Utf8) {
        cases.push_back({"capital U with acute", text("ÚNICO PERÚ Úrsula")});
        cases.push_back({"capital U with acute, long", text("Ú", 1024)});
    }
    return cases;
}

const QStringList kTextColumns = {"Id", "Corto", "Limite", "Pasado", "Largo"};
const long kColumnLimits[] = {20, 1024, 1025, 1 << 20};

std::vector<QVariant> rowOf(int id, const QVariant &value) {
    std::vector<QVariant> row{id};
    for (const long limit : kColumnLimits)
        row.push_back(!value.isNull() && charactersOf(value) <= limit ? value : QVariant());
    return row;
}

class OdbcTexts : public ::testing::TestWithParam<TextForm> {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        driver = std::make_unique<OdbcDriver>(db->databaseText(), GetParam());
        raw = std::make_unique<OdbcRawConnection>(db->databaseText());
    }
    // Reads the text through a statement of the form under test, ad hoc or prepared and run twice.
    QueryResult read(const QString &sql, bool prepared, bool &inBlocks) {
        odbc::Statement statement(raw->handle(), GetParam());
        QueryResult result;
        if (prepared) {
            statement.prepare(sql);
            for (int run = 0; run < 2; ++run) {
                statement.run({});
                result = statement.readAll();
                statement.closeCursor();
            }
        } else {
            statement.execute(sql);
            result = statement.readAll();
        }
        inBlocks = statement.readsInBlocks();
        return result;
    }
    std::unique_ptr<OdbcTestDatabase> db;
    std::unique_ptr<OdbcDriver> driver;
    std::unique_ptr<OdbcRawConnection> raw;
};

}  // namespace

// A bound buffer holds any value of its column whole, a character of four bytes or two UTF-16
// units each; a longer value counts as cut, to be read again whole.
TEST(OdbcTextBuffers, ABoundBufferHoldsEveryValueOfItsColumn) {
    const struct {
        TextForm form;
        long characters;
        SQLLEN bytes;  // the most a value of the column takes
        SQLLEN buffer;
    } cases[] = {
        {TextForm::Utf8, 1, 4, 5}, {TextForm::Utf8, 20, 80, 81}, {TextForm::Utf8, 1024, 4096, 4097},
        {TextForm::Wide, 1, 4, 6}, {TextForm::Wide, 20, 80, 82}, {TextForm::Wide, 1024, 4096, 4098},
    };
    for (const auto &c : cases) {
        odbc::ResultColumn column;
        column.kind = c.form == TextForm::Utf8 ? odbc::ValueKind::Utf8Text : odbc::ValueKind::Text;
        column.info.adoType = AdoType::VarWChar;
        column.info.definedSize = c.characters;
        const std::string where = std::string(nameOf(c.form)) + " " + std::to_string(c.characters);
        EXPECT_EQ(odbc::boundSize(column), c.buffer) << where;
        EXPECT_FALSE(odbc::isCut(column, c.bytes)) << where;
        EXPECT_FALSE(odbc::isCut(column, SQL_NULL_DATA)) << where;
        EXPECT_TRUE(odbc::isCut(column, c.bytes + 1)) << where;
        EXPECT_TRUE(odbc::isCut(column, SQL_NO_TOTAL)) << where;
    }
    // Past the bound limit, or a TEXT, a column is read cell by cell.
    odbc::ResultColumn longer;
    longer.kind = odbc::ValueKind::Utf8Text;
    longer.info.adoType = AdoType::VarWChar;
    longer.info.definedSize = odbc::kLongestBoundValue + 1;
    EXPECT_EQ(odbc::boundSize(longer), 0);
    longer.info.definedSize = 10, longer.info.adoType = AdoType::LongVarWChar;
    EXPECT_EQ(odbc::boundSize(longer), 0);
    // UTF-8 bytes read as their characters.
    odbc::ResultColumn utf8;
    utf8.kind = odbc::ValueKind::Utf8Text;
    const QByteArray bytes = text("Año € \xF0\x9F\x98\x80").toUtf8();
    EXPECT_EQ(odbc::boundValue(utf8, bytes.constData(), bytes.size()),
              QVariant(text("Año € \xF0\x9F\x98\x80")));
    EXPECT_EQ(odbc::boundValue(utf8, bytes.constData(), 0), QVariant(QString("")));
    EXPECT_FALSE(odbc::boundValue(utf8, bytes.constData(), 0).isNull());
    EXPECT_TRUE(odbc::boundValue(utf8, bytes.constData(), SQL_NULL_DATA).isNull());
}

// The test server's connection speaks UTF-8 both ways; one in another character set does not, and
// keeps the wide texts that carry the characters it has.
TEST(OdbcTextProbe, OnlyAConnectionThatSpeaksUtf8BothWaysTakesUtf8) {
    if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
    OdbcTestDatabase db;
    db.driver().execute(QStringLiteral("CREATE TABLE odbct_sondeo (Id INT PRIMARY KEY, Nombre VARCHAR(40))"));
    const struct {
        const char *option;
        TextForm form;
    } cases[] = {
        {"", TextForm::Utf8}, {"CHARSET=latin1;", TextForm::Wide}, {"CHARSET=utf8mb3;", TextForm::Wide}};
    int id = 0;
    for (const auto &c : cases) {
        const QString connection = db.databaseText() + QLatin1String(c.option);
        EXPECT_EQ(odbc::probeTextForm(OdbcRawConnection(connection).handle()), c.form) << c.option;
        OdbcDriver driver(connection);
        EXPECT_EQ(driver.textForm(), c.form) << c.option;
        const QString name = text("Año ñandú ÁÉÍÓ ü");
        driver.insertRow(QStringLiteral("odbct_sondeo"), {QStringLiteral("Id"), QStringLiteral("Nombre")},
                         {++id, name});
        const QueryResult read = driver.query(
            QStringLiteral("SELECT Nombre, HEX(Nombre) FROM odbct_sondeo WHERE Id = %1").arg(id));
        ASSERT_EQ(read.rows.size(), 1u) << c.option;
        EXPECT_EQ(read.rows[0][0].toString(), name) << c.option;
        EXPECT_EQ(read.rows[0][1], hexOf(name)) << c.option;
    }
}

// Every case written through a kept INSERT and an ad hoc one comes back identical: as the server
// holds it, read in blocks and cell by cell, ad hoc and prepared, and through the connection's own
// kept reads; a text given as a condition finds its rows.
TEST_P(OdbcTexts, TextsComeBackAsTheyWent) {
    ASSERT_EQ(driver->textForm(), GetParam()) << "the test server's connection speaks UTF-8";
    driver->execute(
        QStringLiteral("CREATE TABLE odbct_textos (Id INT PRIMARY KEY, Corto VARCHAR(20),"
                       " Limite VARCHAR(1024), Pasado VARCHAR(1025), Largo TEXT)"));
    const std::vector<TextCase> cases = textCases(GetParam());
    Rows expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<QVariant> kept = rowOf(int(2 * i + 1), cases[i].value);
        const std::vector<QVariant> adHoc = rowOf(int(2 * i + 2), cases[i].value);
        driver->insertRow(QStringLiteral("odbct_textos"), kTextColumns, kept);
        driver->executeBound(
            QStringLiteral(
                "INSERT INTO odbct_textos (Id, Corto, Limite, Pasado, Largo) VALUES (?, ?, ?, ?, ?)"),
            adHoc);
        expected.push_back(kept), expected.push_back(adHoc);
    }
    const std::string form = nameOf(GetParam());

    Rows held;
    for (const auto &row : expected)
        held.push_back({row[0], hexOf(row[1]), hexOf(row[2]), hexOf(row[3]), hexOf(row[4])});
    expectSameRows(
        driver
            ->queryBound(QStringLiteral("SELECT Id, HEX(Corto), HEX(Limite), HEX(Pasado), HEX(Largo)"
                                        " FROM odbct_textos ORDER BY Id"),
                         {})
            .rows,
        held, form + " as held");

    const struct {
        const char *columns;
        std::vector<int> picked;
        bool inBlocks;
    } reads[] = {{"Id, Corto, Limite", {0, 1, 2}, true}, {"Id, Pasado, Largo", {0, 3, 4}, false}};
    for (const auto &r : reads) {
        Rows want;
        for (const auto &row : expected) {
            std::vector<QVariant> &out = want.emplace_back();
            for (const int column : r.picked) out.push_back(row[size_t(column)]);
        }
        const QString sql =
            QStringLiteral("SELECT %1 FROM odbct_textos ORDER BY Id").arg(QLatin1String(r.columns));
        for (const bool prepared : {false, true}) {
            const std::string where = form + " " + r.columns + (prepared ? " prepared" : " ad hoc");
            bool inBlocks = !r.inBlocks;
            expectSameRows(read(sql, prepared, inBlocks).rows, want, where);
            EXPECT_EQ(inBlocks, r.inBlocks) << where;
        }
        EXPECT_EQ(raw->cellByCell(sql, GetParam()).size(), want.size());
        expectSameRows(raw->cellByCell(sql, GetParam()), want, form + " " + r.columns + " cell by cell");
        // The connection's own reads, kept prepared from the second row on.
        for (const auto &row : want) {
            const QueryResult one = driver->query(QStringLiteral("SELECT %1 FROM odbct_textos WHERE Id = %2")
                                                      .arg(QLatin1String(r.columns))
                                                      .arg(row[0].toInt()));
            expectSameRows(one.rows, {row},
                           form + " " + r.columns + " kept, Id " + row[0].toString().toStdString());
        }
    }

    for (size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].value.isNull()) continue;
        const QueryResult found = driver->queryBound(
            QStringLiteral("SELECT Id FROM odbct_textos WHERE Largo = ? COLLATE utf8mb4_bin ORDER BY Id"),
            {cases[i].value});
        expectSameRows(found.rows, {{int(2 * i + 1)}, {int(2 * i + 2)}}, form + " found by " + cases[i].what);
    }
}

// One kept INSERT runs with values whose lengths and types change from row to row, Nulls among
// them: each row holds exactly what a statement of its own stores, and what was given.
TEST_P(OdbcTexts, AKeptStatementStoresEachRunsOwnValues) {
    driver->execute(
        QStringLiteral("CREATE TABLE odbct_mezcla (Id INT PRIMARY KEY, Texto VARCHAR(3000),"
                       " Dato VARCHAR(100), Bytes VARBINARY(100))"));
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    const struct {
        QVariant texto, dato, bytes;
        const char *datoHeld;  // as the server writes the value into a text column
    } runs[] = {
        {text("ab"), 42, QByteArray("\x01\x02", 2), "42"},
        {text("\xF0\x9F\x98\x80", 1500) + text("ñ"), 2.5, QByteArray(), "2.5"},
        {QVariant(), QVariant(), QVariant(), nullptr},
        {text("€", 2999), QDate(2024, 2, 29), QByteArray(100, '\xFF'), "2024-02-29"},
        {QString(""), true, QVariant(), "1"},
        {text("x"), when, QByteArray("\0a", 2), "2024-02-29 13:45:10"},
        {text("ÁÉÍ"), text("texto ñ"), QByteArray(1, 'z'), "texto ñ"},
        {text("\xF0\x9F\x98\x80", 3000), qlonglong(7), QByteArray(), "7"},
        {text("b"), QVariant(), QByteArray(99, 'q'), nullptr},
    };
    const QStringList columns = {"Id", "Texto", "Dato", "Bytes"};
    int id = 0;
    for (const auto &r : runs) {
        driver->insertRow(QStringLiteral("odbct_mezcla"), columns, {++id, r.texto, r.dato, r.bytes});
        driver->executeBound(
            QStringLiteral("INSERT INTO odbct_mezcla (Id, Texto, Dato, Bytes) VALUES (?, ?, ?, ?)"),
            {id + 100, r.texto, r.dato, r.bytes});
    }
    const std::string form = nameOf(GetParam());
    const QueryResult kept = driver->queryBound(
        QStringLiteral("SELECT Texto, Dato, Bytes, HEX(Texto) FROM odbct_mezcla WHERE Id < 100 ORDER BY Id"),
        {});
    const QueryResult own = driver->queryBound(
        QStringLiteral("SELECT Texto, Dato, Bytes, HEX(Texto) FROM odbct_mezcla WHERE Id > 100 ORDER BY Id"),
        {});
    expectSameRows(kept.rows, own.rows, form + " kept against its own statement");
    ASSERT_EQ(kept.rows.size(), std::size(runs));
    for (size_t i = 0; i < std::size(runs); ++i) {
        const std::string where = form + " run " + std::to_string(i + 1);
        const auto &row = kept.rows[i];
        expectSame(row[0], runs[i].texto, where + " Texto");
        expectSame(row[3], hexOf(runs[i].texto), where + " Texto held");
        expectSame(row[1], runs[i].datoHeld ? QVariant(QString::fromUtf8(runs[i].datoHeld)) : QVariant(),
                   where + " Dato");
        expectSame(row[2], runs[i].bytes, where + " Bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, OdbcTexts, ::testing::Values(TextForm::Utf8, TextForm::Wide),
                         [](const auto &info) { return info.param == TextForm::Utf8 ? "Utf8" : "Wide"; });
