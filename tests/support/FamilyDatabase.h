#pragma once

#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ErrorState.h"

#include <QString>
#include <memory>

namespace testsupport {

// A fresh family database (SQLite file at `path`) with the tables of schema/ and, when asked, the
// demo data. Returns null when no database driver can be opened here, so the caller can skip.
inline std::unique_ptr<platform::db::Connection> createFamilyDatabase(const QString &path,
                                                                      bool withDemoData) {
    auto connection = std::make_unique<platform::db::Connection>();
    try {
        schema::createJetDatabase(*connection, path);
    } catch (const platform::VbError &) {
        return nullptr;
    }
    schema::createFamilyDatabase(*connection);
    if (withDemoData) demo::cargarDatosFamilia(*connection);
    return connection;
}

// The first column of the first row of a query, or Null when there is no row.
inline QVariant scalar(platform::db::Connection &connection, const QString &sql) {
    const platform::db::QueryResult result = connection.driver().query(sql);
    if (result.rows.empty() || result.rows.front().empty()) return {};
    return result.rows.front().front();
}

}  // namespace testsupport
