#pragma once

#include "platform/db/JetDialect.h"

#include <QHash>
#include <QSet>

namespace platform::db::jet {

// The plans of the statements one connection runs. INSERTs that differ only in their values share
// one plan, and an INSERT shaped as the last one is recognised from its text without cutting it
// into tokens again; other statements never pay for that.
class PlanCache {
public:
    // Throws VbError as rewrite() does.
    Plan plan(const QString &statement);
    void clear();

private:
    // The last INSERT whose values were taken out.
    struct InsertShape {
        Tokens separated;             // the values replaced by markers
        Tokens shape;                 // as written
        std::vector<bool> open;       // the places of the values
        std::vector<QString> folded;  // for each value, the function folded around it, or empty
        QString key;
        Tokens filled;
        void remember(const QString &statement, const Tokens &written, const Tokens &separatedTokens,
                      const QString &shapeKey);
        bool matches(const QString &statement, std::vector<QVariant> &values);
    };

    InsertShape m_lastInsert;
    QHash<QString, Plan> m_plans;
    QSet<size_t> m_seenOnce;
};

}  // namespace platform::db::jet
