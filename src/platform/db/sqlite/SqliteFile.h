#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

namespace platform::db {

// A SQLite file opened by itself, below the Jet dialect, for repairs of its schema text. Failures
// raise through the one SQLite error mapping; the file closes on every path out.
class SqliteFile {
public:
    explicit SqliteFile(const QString &path);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    void execute(const QString &sql);
    // The first column of the first row; 0 when there is no row.
    long long integer(const char *sql);
    // Name and CREATE text of every table.
    std::vector<std::pair<QString, QString>> tables();

private:
    sqlite3 *m_db = nullptr;
};

}  // namespace platform::db
