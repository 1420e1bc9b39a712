#pragma once

#include <QDateTime>
#include <functional>

namespace platform::Clock {

// Now, Date and Timer all read this; tests fix it.
QDateTime now();
QDate today();
void setFixed(const QDateTime &moment);
void setSource(std::function<QDateTime()> source);
void reset();

}  // namespace platform::Clock
