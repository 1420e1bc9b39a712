#pragma once

#include "platform/db/BoundedCache.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace platform::db::odbc {

// Values that a kept statement received the same at every run go into its text, as a statement of
// their own: the connector converts and sends every bound value again at each run, while the
// server reads a value in the text of a prepared statement once. A value that changes is bound
// from then on, in a text prepared again for it; a value is never taken back into the text.
class SteadyValues {
public:
    // Watches at most `limit` shapes.
    explicit SteadyValues(qsizetype limit) : m_watched(limit) {}
    // The text to run and the places of the values it still binds.
    struct Settled {
        QString text;
        std::vector<size_t> bound;
    };
    // For a run of `shape` (a '?' for each value) with `values`: the text with the values that
    // stayed the same written in, or nullptr when the shape runs as it is. The first run of a shape
    // only shows its values. With `columns`, the values are rows of that many, and a column is
    // written in only when every row holds the same value.
    const Settled *settle(const QString &shape, const std::vector<QVariant> &values, qsizetype columns = 0);
    // The settled text of the shape could not be prepared: the shape runs as it is from now on.
    void refuse(const QString &shape);
    void clear() { m_watched.clear(); }

private:
    struct Watch {
        std::vector<QVariant> first;    // the values of its first run
        std::vector<QString> literals;  // the text of each value that stayed the same; empty once not
        std::optional<Settled> settled;
        int runs = 1, settlings = 0;
        bool refused = false;
    };
    BoundedCache<QString, Watch> m_watched;
};

// The value as a statement's text writes it, read by the server as the same value bound; empty for
// a value that goes bound only (a date, a fraction, a text with a quote or beyond plain ASCII).
QString literalOf(const QVariant &value);

}  // namespace platform::db::odbc
