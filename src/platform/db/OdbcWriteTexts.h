#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform::db::odbc {

// The statements that write rows of a table by the given columns, as the server reads them. A save
// writes the same few tables by the same columns voucher after voucher: each text is made once.
class WriteTexts {
public:
    // INSERT of `rows` rows; with `counter`, the new row's counter comes back (RETURNING).
    QString insert(const QString &table, const QStringList &columns, qsizetype rows = 1,
                   const QString &counter = {});
    // UPDATE of the columns of the rows the where columns find, Null-safe.
    QString update(const QString &table, const QStringList &columns, const QStringList &whereColumns);
    // How many rows the where columns find; the rows they find deleted.
    QString count(const QString &table, const QStringList &whereColumns);
    QString remove(const QString &table, const QStringList &whereColumns);

private:
    // The text kept under `key`, made by `make` the first time.
    template <typename Make>
    QString kept(const QString &key, Make &&make);
    QHash<QString, QString> m_texts;
};

// Each piece between points in backquotes, a backquote inside doubled.
QString quotedName(const QString &name);

}  // namespace platform::db::odbc
