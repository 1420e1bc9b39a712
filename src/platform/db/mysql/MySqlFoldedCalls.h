#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform::db {

// The server's CCUR and DATEVALUE of a text, worked out here exactly as its functions work them out
// (schema/mysql/functions.sql), so an INSERT can carry the result as a bound value. Nothing when the
// server would read the text some other way, round it twice or fail: the call then stays in the text.

// CCUR: the money as the server's DECIMAL(19,4) prints it ("1234.5000", "-0.2500").
std::optional<QString> mySqlMoneyOf(QStringView text);
// DATEVALUE of a date written without a time ("05/03/2024", "5-3-24", "2024-03-05").
std::optional<QDate> mySqlDateValueOf(QStringView text);

}  // namespace platform::db
