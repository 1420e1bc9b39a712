#pragma once

#include "platform/db/odbc/OdbcDriver.h"

#include <QString>
#include <memory>

namespace testsupport {

// A database of its own on the MySQL test server for the running test (ctest runs tests in
// parallel), named "odbct_" + the test's name, created empty and dropped at the end. Tests skip
// when TRAMVALE_TEST_DSN names no data source. A length, when given, is that of the name exactly.
class OdbcTestDatabase {
public:
    static bool available();
    static QString connectionText();  // "DSN=<TRAMVALE_TEST_DSN>"

    explicit OdbcTestDatabase(int length = 0);
    ~OdbcTestDatabase();
    OdbcTestDatabase(const OdbcTestDatabase &) = delete;
    OdbcTestDatabase &operator=(const OdbcTestDatabase &) = delete;

    platform::db::OdbcDriver &driver() { return *m_driver; }
    const QString &name() const { return m_name; }
    // The connection text that opens this database: "DSN=<TRAMVALE_TEST_DSN>;DATABASE=<name>;".
    QString databaseText() const;

private:
    QString m_name;
    std::unique_ptr<platform::db::OdbcDriver> m_driver;
};

}  // namespace testsupport
