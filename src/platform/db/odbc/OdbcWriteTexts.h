#pragma once

#include "platform/db/BoundedCache.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db::odbc {

// The statements that write rows of a table by the given columns, as the server reads them. A save
// writes the same few tables by the same columns voucher after voucher: each text is made once.
class WriteTexts {
public:
    // Keeps the texts of at most `limit` tables and kinds.
    explicit WriteTexts(qsizetype limit) : m_texts(limit) {}
    // INSERT of `rows` rows; with `counter`, the new row's counter comes back (RETURNING).
    QString insert(const QString &table, const QStringList &columns, qsizetype rows = 1,
                   const QString &counter = {});
    // UPDATE of the columns of the rows the where columns find, Null-safe.
    QString update(const QString &table, const QStringList &columns, const QStringList &whereColumns);
    // How many rows the where columns find; the rows they find deleted.
    QString count(const QString &table, const QStringList &whereColumns);
    QString remove(const QString &table, const QStringList &whereColumns);
    void clear() { m_texts.clear(); }

private:
    struct Kept {
        QStringList columns, whereColumns;
        QString text;
    };
    // The text of that kind for those columns, made by `make` the first time. The texts of a table
    // are told apart by their lists of columns, compared as they are: a list the caller keeps is
    // the same list at once, without a key spelt out of every name at each write.
    template <typename Make>
    QString kept(char kind, qsizetype rows, const QString &table, const QString &extra,
                 const QStringList &columns, const QStringList &whereColumns, Make &&make);
    BoundedCache<QString, std::vector<Kept>> m_texts;  // by kind, rows, table and extra
};

// Each piece between points in backquotes, a backquote inside doubled.
QString quotedName(const QString &name);

}  // namespace platform::db::odbc
