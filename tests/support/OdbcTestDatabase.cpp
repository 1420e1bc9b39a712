#include "support/OdbcTestDatabase.h"

#include "support/NombrePropio.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace testsupport {

bool OdbcTestDatabase::available() {
    return !qEnvironmentVariableIsEmpty("TRAMVALE_TEST_DSN");
}

QString OdbcTestDatabase::connectionText() {
    return QStringLiteral("DSN=") + qEnvironmentVariable("TRAMVALE_TEST_DSN");
}

QString OdbcTestDatabase::databaseText() const {
    return connectionText() + QStringLiteral(";DATABASE=") + m_name + QStringLiteral(";");
}

OdbcTestDatabase::OdbcTestDatabase(int length) {
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QStringLiteral("odbct_%1_%2").arg(test->test_suite_name(), test->name()).toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    // The server takes 64 characters: a longer name keeps a digest of the test's, so that the
    // cases of one parameterised test, which differ only at the end, never share a database.
    const int longest = length > 0 ? length : 64;
    if (length > 0 || name.size() > longest) name = NombrePropio(name, longest).leftJustified(longest, '_');
    m_name = name;
    m_driver = std::make_unique<platform::db::OdbcDriver>(connectionText());
    m_driver->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
    m_driver->execute(QStringLiteral("CREATE DATABASE ") + m_name +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    m_driver->execute(QStringLiteral("USE ") + m_name);
}

OdbcTestDatabase::~OdbcTestDatabase() {
    try {
        m_driver->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
    } catch (...) {
        // Leaving a scratch database behind must not fail the test; the next run drops it.
    }
}

}  // namespace testsupport
