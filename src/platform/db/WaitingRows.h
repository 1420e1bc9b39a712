#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>

// New rows that wait to go into one table together: how many a statement takes, the text the
// connection's statement hook is shown for them, and the form each value is kept in.
namespace platform::db::WaitingRows {

// Rows of `columns` values one statement takes: long vouchers go in a few statements, each well
// inside what the engines bind.
size_t perStatement(qsizetype columns);

// What the connection's statement hook sees of an insert of `rows` waiting rows.
QString insertText(const QString &table, const QStringList &names, size_t rows);

// Makes a value what a fresh read gives for what a column of ADO type `type` was set to.
void makeAsRead(QVariant &v, int type);

}  // namespace platform::db::WaitingRows
