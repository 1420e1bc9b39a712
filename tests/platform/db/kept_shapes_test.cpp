// A connection keeps what it learnt of each statement it runs (the columns a query gives, the
// statement that writes a recordset's row); what it keeps follows the tables as they change.
#include "JetFile.h"
#include "platform/db/AdoTypes.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

struct Read {
    QStringList names;
    std::vector<int> types;
    std::vector<QVariant> values;  // the first row
};

Read readFirst(Connection &connection, const QString &sql) {
    Recordset rs;
    rs.open(sql, connection);
    Read out;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        out.names << rs.field(i).name();
        out.types.push_back(rs.field(i).type());
        if (!rs.EOF_()) out.values.push_back(rs.field(i).value());
    }
    return out;
}

class KeptShapes : public ::testing::Test {
protected:
    void SetUp() override {
        f.run({"CREATE TABLE T (Id LONG PRIMARY KEY, Nombre TEXT(20), Monto CURRENCY)",
               "INSERT INTO T (Id, Nombre, Monto) VALUES (1, 'uno', 2.5)",
               "INSERT INTO T (Id, Nombre, Monto) VALUES (2, 'dos', NULL)"});
    }
    dbtest::JetFile f;
};

TEST_F(KeptShapes, AColumnAnotherCopyAddsIsReadAtOnce) {
    const QString sql = QStringLiteral("SELECT * FROM T WHERE Id = 1");
    // Twice, so the statement and its columns are kept.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(readFirst(f.connection, sql).names, (QStringList{"Id", "Nombre", "Monto"}));
    Connection other;
    other.open(dbtest::JetFile::jetText(f.path));
    other.execute(QStringLiteral("ALTER TABLE T ADD COLUMN Alta DATETIME"));
    other.execute(QStringLiteral("UPDATE T SET Alta = #03/15/2024#"));
    const Read after = readFirst(f.connection, sql);
    EXPECT_EQ(after.names, (QStringList{"Id", "Nombre", "Monto", "Alta"}));
    EXPECT_EQ(after.types,
              (std::vector<int>{AdoType::Integer, AdoType::VarWChar, AdoType::Currency, AdoType::Date}));
    ASSERT_EQ(after.values.size(), 4u);
    EXPECT_EQ(after.values[3], QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0))));
}

TEST_F(KeptShapes, ExpressionTypesComeFromEachResultOfOneShape) {
    // One shape, its value bound: each result types its expression from its own values.
    const struct {
        int id;
        int type;
        QVariant value;
    } cases[] = {
        {1, AdoType::Double, QVariant(5.0)},
        {2, AdoType::VarWChar, QVariant()},
        {1, AdoType::Double, QVariant(5.0)},
    };
    for (const auto &c : cases) {
        const Read r = readFirst(f.connection,
                                 QStringLiteral("SELECT Monto * 2 AS Doble FROM T WHERE Id = %1").arg(c.id));
        ASSERT_EQ(r.types.size(), 1u) << c.id;
        EXPECT_EQ(r.types[0], c.type) << c.id;
        ASSERT_EQ(r.values.size(), 1u) << c.id;
        EXPECT_EQ(r.values[0], c.value) << c.id;
    }
}

TEST_F(KeptShapes, RowWritesFollowATableMadeAnewWithOtherTypes) {
    const auto addRow = [this](int id, const QVariant &monto) {
        Recordset rs;
        rs.open(QStringLiteral("SELECT Id, Monto FROM T WHERE 1=2"), f.connection, CursorType::Dynamic,
                LockType::Optimistic);
        rs.addNew();
        rs["Id"] = id;
        rs["Monto"] = monto;
        rs.update();
    };
    const auto editRow = [this](int id, const QVariant &monto) {
        Recordset rs;
        rs.open(QStringLiteral("SELECT Id, Monto FROM T WHERE Id = %1").arg(id), f.connection,
                CursorType::Dynamic, LockType::Optimistic);
        rs["Monto"] = monto;
        rs.update();
    };
    const auto monto = [this](int id) {
        return f.scalar(QStringLiteral("SELECT Monto FROM T WHERE Id = %1").arg(id));
    };
    // A text column keeps the text as typed, in the insert and in the update.
    f.run({"DROP TABLE T", "CREATE TABLE T (Id LONG PRIMARY KEY, Monto TEXT(20))"});
    addRow(3, QStringLiteral("1.234,5"));
    EXPECT_EQ(monto(3), QVariant("1.234,5"));
    editRow(3, QStringLiteral("7,25"));
    EXPECT_EQ(monto(3), QVariant("7,25"));
    // The same columns, now money: the same writes store amounts.
    f.run({"DROP TABLE T", "CREATE TABLE T (Id LONG PRIMARY KEY, Monto CURRENCY)"});
    addRow(3, QStringLiteral("1.234,5"));
    EXPECT_EQ(monto(3), QVariant(1234.5));
    editRow(3, QStringLiteral("7,25"));
    EXPECT_EQ(monto(3), QVariant(7.25));
    Recordset rs;
    rs.open(QStringLiteral("SELECT Id FROM T"), f.connection, CursorType::Dynamic, LockType::Optimistic);
    rs.deleteCurrent();
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T"), QVariant(0));
}

}  // namespace
