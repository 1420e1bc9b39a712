#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace testsupport {

// Records the statements sent through a connection (and its recordsets) for the life of the
// object, so a test can assert the SQL the system wrote.
class SqlCapture {
public:
    explicit SqlCapture(platform::db::Connection &connection) : m_connection(connection) {
        m_connection.setStatementHook([this](const QString &sql) { m_statements << sql; });
    }
    ~SqlCapture() { m_connection.setStatementHook(nullptr); }
    SqlCapture(const SqlCapture &) = delete;
    SqlCapture &operator=(const SqlCapture &) = delete;

    const QStringList &statements() const { return m_statements; }
    // The statements that contain the text, without regard to case.
    QStringList containing(const QString &text) const {
        return m_statements.filter(text, Qt::CaseInsensitive);
    }
    void clear() { m_statements.clear(); }

private:
    platform::db::Connection &m_connection;
    QStringList m_statements;
};

}  // namespace testsupport
