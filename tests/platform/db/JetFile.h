#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "support/TempDir.h"

#include <QStringList>

namespace dbtest {

// A fresh SQLite file standing in for a Jet database, with an open connection on it.
struct JetFile {
    explicit JetFile(const QString &name = QStringLiteral("SS.mdb")) : path(dir.file(name)) {
        platform::db::createJetDatabase(path);
        connection.open(jetText(path));
    }
    // With a password, which the files that stand in for Jet ones ignore.
    static QString jetText(const QString &path) { return platform::db::jetConnectionText(path, "clave"); }
    void run(const QStringList &statements) {
        for (const QString &s : statements) connection.execute(s);
    }
    // The first column of the first row of a query.
    QVariant scalar(const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, connection);
        return rs.EOF_() ? QVariant() : rs.field(0).value();
    }

    testsupport::TempDir dir;
    QString path;
    platform::db::Connection connection;
};

}  // namespace dbtest
