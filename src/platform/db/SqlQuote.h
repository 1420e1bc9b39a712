#pragma once

#include <QDate>
#include <QString>

// The one way a value is written into SQL text.
namespace platform::db::SqlQuote {

// 'text' with every ' doubled.
QString text(const QString &value);
// A number in SQL form ("." decimal point, no grouping).
QString number(double value);
QString number(long long value);

}  // namespace platform::db::SqlQuote
