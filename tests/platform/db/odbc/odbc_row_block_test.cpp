#include "platform/db/RowCursor.h"
#include "platform/db/odbc/OdbcColumn.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "platform/db/odbc/OdbcError.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "support/OdbcRawConnection.h"
#include "support/OdbcTestDatabase.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <sqlext.h>
#include <QDateTime>
#include <span>

using namespace platform::db;
using testsupport::OdbcTestDatabase;

namespace {

using RawConnection = testsupport::OdbcRawConnection;

class OdbcRowBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        raw = std::make_unique<RawConnection>(db->databaseText());
    }
    // Reads the text through a statement, as the driver does, and tells whether it read blocks.
    QueryResult read(const QString &sql, bool &inBlocks, bool prepared = false) {
        odbc::Statement statement(raw->handle());
        if (prepared) {
            statement.prepare(sql);
            statement.run({});
        } else {
            statement.execute(sql);
        }
        QueryResult result = statement.readAll();
        inBlocks = statement.readsInBlocks();
        return result;
    }
    std::unique_ptr<OdbcTestDatabase> db;
    std::unique_ptr<RawConnection> raw;
};

void expectSameRows(const Rows &read, const Rows &expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (size_t row = 0; row < read.size(); ++row) {
        ASSERT_EQ(read[row].size(), expected[row].size()) << row;
        for (size_t column = 0; column < read[row].size(); ++column) {
            const QVariant &got = read[row][column], &want = expected[row][column];
            EXPECT_EQ(got.typeId(), want.typeId()) << row << "," << column;
            EXPECT_EQ(got.isNull(), want.isNull()) << row << "," << column;
            EXPECT_EQ(got, want) << row << "," << column;
        }
    }
}

}  // namespace

// More rows than a block holds, with every kind of column, a Null in each and empty values apart
// from Null: read in blocks they come out as read cell by cell, and as written.
TEST_F(OdbcRowBlockTest, ManyRowsOfEveryKindReadAsCellByCell) {
    db->driver().execute(QStringLiteral(
        "CREATE TABLE odbct_bloque (Id INT PRIMARY KEY, Grande BIGINT, Chico TINYINT, Dinero DECIMAL(19,4),"
        " Tasa DECIMAL(10,2), Entero DECIMAL(19,0), Fino DECIMAL(65,30), Texto VARCHAR(50), Fijo CHAR(3),"
        " Fecha DATETIME, Dia DATE, Hora TIME, Coef DOUBLE, Simple FLOAT, Bytes VARBINARY(16), Activo "
        "TINYINT(1))"));
    const int rows = 700;
    db->driver().execute(QStringLiteral(
        "INSERT INTO odbct_bloque SELECT seq, IF(seq % 5 = 0, NULL, seq * 3000000000),"
        " IF(seq % 5 = 0, NULL, seq % 100), IF(seq % 5 = 0, NULL, seq / 7 - 40),"
        " IF(seq % 5 = 0, NULL, -seq / 3), IF(seq % 5 = 0, NULL, seq * 1000000007),"
        " IF(seq % 5 = 0, NULL, seq / 13), CASE seq % 5 WHEN 0 THEN NULL WHEN 1 THEN ''"
        " ELSE CONCAT('Artículo ñandú ', seq) END, IF(seq % 5 = 0, NULL, 'ab'),"
        " IF(seq % 5 = 0, NULL, '2024-02-29 23:59:58' - INTERVAL seq HOUR),"
        " IF(seq % 5 = 0, NULL, '1999-12-31' + INTERVAL seq DAY), IF(seq % 5 = 0, NULL, SEC_TO_TIME(seq * "
        "61)),"
        " IF(seq % 5 = 0, NULL, seq / 9), IF(seq % 5 = 0, NULL, 0.25), CASE seq % 5 WHEN 0 THEN NULL"
        " WHEN 1 THEN '' ELSE UNHEX(HEX(seq)) END, IF(seq % 5 = 0, NULL, seq % 2)"
        " FROM seq_1_to_700"));
    const QString sql = QStringLiteral("SELECT * FROM odbct_bloque ORDER BY Id");
    for (const bool prepared : {false, true}) {
        bool inBlocks = false;
        const QueryResult result = read(sql, inBlocks, prepared);
        EXPECT_TRUE(inBlocks) << prepared;
        ASSERT_EQ(result.rows.size(), size_t(rows)) << prepared;
        expectSameRows(result.rows, raw->cellByCell(sql));
        // Some values as written, apart from the cell reading.
        const auto &second = result.rows[1];
        EXPECT_EQ(second[0], QVariant(2));
        EXPECT_EQ(second[1], QVariant(qlonglong(6000000000LL)));
        EXPECT_EQ(second[3], QVariant(-39.7143));
        EXPECT_EQ(second[7], QVariant(QStringLiteral("Artículo ñandú 2")));
        EXPECT_EQ(second[9].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(21, 59, 58)));
        EXPECT_EQ(result.rows[0][7], QVariant(QString(""))) << "empty, not Null";
        EXPECT_FALSE(result.rows[0][7].isNull());
        EXPECT_EQ(result.rows[0][14].typeId(), QMetaType::QByteArray);
        for (size_t column = 1; column < result.rows[4].size(); ++column)
            EXPECT_TRUE(result.rows[4][column].isNull()) << column;
        EXPECT_EQ(result.rows[rows - 1][0], QVariant(rows));
    }
}

// Texts as long as a bound buffer takes come whole in blocks, also of characters that take two
// UTF-16 units; a column that may hold longer ones is read cell by cell, whole too.
TEST_F(OdbcRowBlockTest, TextsAtTheBoundLimitAndPastIt) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char *column;
        int length;
        bool inBlocks;
    } cases[] = {
        {"VARCHAR(1024)", 1024, true},
        {"VARCHAR(1025)", 1025, false},
        {"TEXT", 3000, false},
    };
    for (const auto &c : cases) {
        db->driver().execute(QStringLiteral("DROP TABLE IF EXISTS odbct_largos"));
        db->driver().execute(
            QStringLiteral("CREATE TABLE odbct_largos (Id INT PRIMARY KEY, Valor %1)").arg(c.column));
        db->driver().execute(
            QStringLiteral("INSERT INTO odbct_largos VALUES (1, REPEAT(_utf8mb4 X'F09F9880', %1)),"
                           " (2, REPEAT('ñ', %1)), (3, NULL), (4, '')")
                .arg(c.length));
        bool inBlocks = false;
        const QueryResult result =
            read(QStringLiteral("SELECT Id, Valor FROM odbct_largos ORDER BY Id"), inBlocks);
        EXPECT_EQ(inBlocks, c.inBlocks) << c.column;
        ASSERT_EQ(result.rows.size(), 4u) << c.column;
        EXPECT_EQ(result.rows[0][1].toString(), face.repeated(c.length)) << c.column;
        EXPECT_EQ(result.rows[1][1].toString(), QString(c.length, QChar(0xF1))) << c.column;
        EXPECT_TRUE(result.rows[2][1].isNull()) << c.column;
        EXPECT_FALSE(result.rows[3][1].isNull()) << c.column;
        EXPECT_TRUE(result.rows[3][1].toString().isEmpty()) << c.column;
    }
}

// The driver loses BIT values read in blocks: a result with one is read cell by cell.
TEST_F(OdbcRowBlockTest, BitColumnsAreReadCellByCell) {
    db->driver().execute(QStringLiteral("CREATE TABLE odbct_bits (Id INT PRIMARY KEY, Marca BIT(1))"));
    db->driver().execute(QStringLiteral(
        "INSERT INTO odbct_bits SELECT seq, IF(seq % 3 = 0, NULL, seq % 2) FROM seq_1_to_300"));
    bool inBlocks = true;
    const QueryResult result = read(QStringLiteral("SELECT Id, Marca FROM odbct_bits ORDER BY Id"), inBlocks);
    EXPECT_FALSE(inBlocks);
    ASSERT_EQ(result.rows.size(), 300u);
    for (int seq = 1; seq <= 300; ++seq) {
        const QVariant &marca = result.rows[size_t(seq - 1)][1];
        if (seq % 3 == 0)
            EXPECT_TRUE(marca.isNull()) << seq;
        else
            EXPECT_EQ(marca, QVariant(seq % 2 == 1)) << seq;
    }
}

// A kept statement run again and again reads each result whole, whichever way the one before
// ended: with no row, in a block short of full, in full blocks only, or at a row count past them.
TEST_F(OdbcRowBlockTest, KeptStatementReadsEachResultWhole) {
    odbc::Statement statement(raw->handle());
    statement.prepare(QStringLiteral("SELECT seq FROM seq_1_to_1000 WHERE seq <= ? ORDER BY seq"));
    for (const int count : {3, 0, 256, 5, 512, 1, 700, 255, 257, 2}) {
        statement.run(std::vector<QVariant>{count});
        const QueryResult result = statement.readAll();
        statement.closeCursor();
        EXPECT_TRUE(statement.readsInBlocks()) << count;
        ASSERT_EQ(result.rows.size(), size_t(count)) << count;
        if (count > 0) {
            EXPECT_EQ(result.rows.back()[0], QVariant(qlonglong(count))) << count;
        }
    }
    // The same a few rows at a time, as a forward read takes them.
    for (const int count : {4, 0, 600, 1}) {
        statement.run(std::vector<QVariant>{count});
        ASSERT_TRUE(statement.firstResult().has_value()) << count;
        std::vector<QVariant> cells;
        while (statement.readMore(cells)) {
        }
        statement.endResults();
        statement.closeCursor();
        ASSERT_EQ(cells.size(), size_t(count)) << count;
        if (count > 0) {
            EXPECT_EQ(cells.back(), QVariant(qlonglong(count))) << count;
        }
    }
}

// A forward read hands yes/no values over as booleans, asked one by one and read in place alike,
// over more rows than a block holds.
TEST_F(OdbcRowBlockTest, AForwardReadGivesYesNoAsBooleans) {
    db->driver().execute(
        QStringLiteral("CREATE TABLE odbct_sino (Id INT PRIMARY KEY, Activo TINYINT(1), N INT)"));
    db->driver().execute(QStringLiteral(
        "INSERT INTO odbct_sino SELECT seq, IF(seq % 5 = 0, NULL, seq % 2), seq FROM seq_1_to_700"));
    const auto cursor =
        db->driver().queryForward(QStringLiteral("SELECT Id, Activo, N FROM odbct_sino ORDER BY Id"));
    int id = 0;
    while (cursor->next()) {
        ++id;
        const QVariant esperado = id % 5 == 0 ? QVariant() : QVariant(id % 2 != 0);
        const std::span<const QVariant> fila = cursor->heldRow();
        ASSERT_EQ(fila.size(), 3u) << id;
        for (const QVariant &activo : {cursor->value(1), fila[1]}) {
            ASSERT_EQ(activo.typeId(), esperado.typeId()) << id;
            ASSERT_EQ(activo, esperado) << id;
        }
        ASSERT_EQ(fila[2], QVariant(id));
    }
    EXPECT_EQ(id, 700);
}
