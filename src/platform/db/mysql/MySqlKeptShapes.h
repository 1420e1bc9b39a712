#pragma once

#include "platform/db/BoundedCache.h"
#include "platform/db/mysql/MySqlLiterals.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::db::mysql {

// The shapes of statements whose values were taken out, kept so that a text of a shape met before
// has its values read at their places instead of being scanned whole again: a run sends the same
// statements for every voucher with other values. A text takes a kept shape only when every stretch
// between its values is the one the shape's first text had, and the value at each place is written
// the same way (the same reading takes it, with the same marker): the whole scan, which reads
// such a text exactly as it read the first, would then give the same statement.
class KeptShapes {
public:
    // The whole scan, telling where each value it took out stood.
    using Scan = std::optional<StatementValues> (*)(const QString &, std::vector<TakenPlace> *);
    // The scan's reading of one value at a place where it meets one.
    using Reader = std::optional<Taken> (*)(const QString &, qsizetype &, ValueForm &);

    // Keeps the shapes of at most `limit` openings.
    KeptShapes(Scan scan, Reader reader, qsizetype limit);
    ~KeptShapes();
    KeptShapes(const KeptShapes &) = delete;
    KeptShapes &operator=(const KeptShapes &) = delete;

    // What the scan gives for the text.
    std::optional<StatementValues> take(const QString &sql);
    void clear() { m_byOpening.clear(); }

private:
    // Shapes kept for one opening, and the longest text kept: rows written in bulk are rarely sent
    // again with the same number of rows.
    static constexpr size_t kShapesPerOpening = 4;
    static constexpr qsizetype kLongestKept = 4096;
    struct Shape;
    std::optional<StatementValues> fill(const Shape &shape, const QString &sql) const;

    Scan m_scan;
    Reader m_reader;
    // By the hash of the text's opening: texts of one shape open alike, up to their first value.
    BoundedCache<size_t, std::vector<std::shared_ptr<const Shape>>> m_byOpening;
};

}  // namespace platform::db::mysql
