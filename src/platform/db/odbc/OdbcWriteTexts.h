#pragma once

#include "platform/db/BoundedCache.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace platform::db::odbc {

// The statements that write rows of a table by the given columns, as the server reads them. A save
// writes the same few tables by the same columns voucher after voucher: each text is made once.
class WriteTexts {
public:
    // Keeps at most `limit` texts, whatever sets of columns a program that runs for days edits.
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
    qsizetype size() const { return m_texts.size(); }

private:
    // A text's kind, rows, table and extra, and its lists of columns, kept as they are: a list the
    // caller keeps compares equal to itself at once, without a key spelt out of every name.
    struct Key {
        QString head;
        QStringList columns, whereColumns;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed = 0) {
            return qHashMulti(seed, key.head, key.columns, key.whereColumns);
        }
    };
    // The text of that kind for those columns, made by `make` the first time.
    template <typename Make>
    QString kept(char kind, qsizetype rows, const QString &table, const QString &extra,
                 const QStringList &columns, const QStringList &whereColumns, Make &&make);
    BoundedCache<Key, QString> m_texts;
};

// Each piece between points in backquotes, a backquote inside doubled.
QString quotedName(const QString &name);

}  // namespace platform::db::odbc
