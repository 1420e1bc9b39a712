#include "platform/db/mysql/MySqlKeptShapes.h"

#include <algorithm>
#include <utility>

namespace platform::db::mysql {

namespace {

// The opening looked at: up to the first quote or digit, where values are most likely to start.
constexpr qsizetype kLongestOpening = 48;

QStringView openingOf(const QString &sql) {
    const qsizetype most = std::min(sql.size(), kLongestOpening);
    qsizetype i = 0;
    for (; i < most; ++i) {
        const char16_t c = sql[i].unicode();
        if (c == u'\'' || c == u'"' || (c >= u'0' && c <= u'9')) break;
    }
    return QStringView(sql).first(i);
}

bool startsWith(QStringView text, qsizetype at, QStringView opening) {
    return text.size() - at >= opening.size() && text.sliced(at, opening.size()) == opening;
}

}  // namespace

struct KeptShapes::Shape {
    QString text;                    // the first text of the shape
    StatementValues taken;           // from it
    std::vector<TakenPlace> places;  // in `text`
};

KeptShapes::KeptShapes(Scan scan, Reader reader, qsizetype limit)
    : m_scan(scan), m_reader(reader), m_byOpening(limit) {}

KeptShapes::~KeptShapes() = default;

std::optional<StatementValues> KeptShapes::take(const QString &sql) {
    const size_t opening = qHash(openingOf(sql));
    if (const auto *found = m_byOpening.find(opening))
        for (const std::shared_ptr<const Shape> &shape : *found)
            if (std::optional<StatementValues> filled = fill(*shape, sql)) return filled;
    std::vector<TakenPlace> places;
    std::optional<StatementValues> taken = m_scan(sql, &places);
    if (!taken || sql.size() > kLongestKept) return taken;
    auto *kept = m_byOpening.find(opening);
    std::vector<std::shared_ptr<const Shape>> &shapes = kept ? *kept : m_byOpening.put(opening, {});
    shapes.insert(shapes.begin(), std::make_shared<const Shape>(Shape{sql, *taken, std::move(places)}));
    if (shapes.size() > kShapesPerOpening) shapes.pop_back();
    return taken;
}

std::optional<StatementValues> KeptShapes::fill(const Shape &shape, const QString &sql) const {
    const QStringView first(shape.text), text(sql);
    StatementValues out;
    out.values.reserve(shape.places.size());
    qsizetype at = 0, kept = 0;  // where the stretch to compare begins in `sql` and in the first text
    const size_t count = shape.places.size();
    for (size_t k = 0; k < count; ++k) {
        const TakenPlace &place = shape.places[k];
        const QStringView stretch = first.sliced(kept, place.from - kept);
        if (!startsWith(text, at, stretch)) return std::nullopt;
        at += stretch.size();
        kept = place.to;
        // A value written as in the first text, followed by the same stretch, reads the same: a
        // reading looks one character past the value at most, into that stretch when there is one.
        const QStringView written = first.sliced(place.from, place.to - place.from);
        const QStringView after =
            first.sliced(place.to, (k + 1 < count ? shape.places[k + 1].from : first.size()) - place.to);
        if (!after.isEmpty() && startsWith(text, at, written) &&
            startsWith(text, at + written.size(), after)) {
            out.values.push_back(shape.taken.values[k]);
            at += written.size();
            continue;
        }
        ValueForm form = place.form;
        std::optional<Taken> value = m_reader(sql, at, form);
        if (!value || form != place.form || value->marker != place.marker) return std::nullopt;
        out.values.push_back(std::move(value->value));
    }
    if (text.sliced(at) != first.sliced(kept)) return std::nullopt;
    out.statement = shape.taken.statement;
    return out;
}

}  // namespace platform::db::mysql
