#pragma once

#include "platform/db/jet/JetDialect.h"

#include <QHash>
#include <QSet>
#include <array>

namespace platform::db::jet {

// The plans of the statements one connection runs. Statements that differ only in their values
// share one plan, and one shaped as one seen lately is recognised from its text without cutting it
// into tokens again: an INSERT among the last few, any other among the last kQueryShapes.
class PlanCache {
public:
    // Throws VbError as rewrite() does.
    Plan plan(const QString &statement);
    void clear();
    // Off, lookups, updates and deletes keep their values in the text: the plain path the shared
    // one is checked against.
    void bindQueryValues(bool on) { m_bindQueryValues = on; }

private:
    // A statement whose values were taken out.
    struct KnownShape {
        Tokens separated;  // the values replaced by markers
        Shape shape;       // as written, the values open
        QString key;
        std::optional<Plan> plan;  // without its values
        // One per value: the function folded around it and the last value read, which
        // a run of rows often repeats (the same date, the same customer).
        struct Value {
            Fold fold;
            QString lastText;
            QVariant lastValue;
        };
        std::vector<Value> values;
        quint64 lastUse = 0;
        // Whether a number must read the same bound as written to be taken out.
        bool plainNumbers = false;
        // False when the statement's tokens do not spell it as written: it cannot be recognised.
        bool remember(const QString &statement, const Tokens &written, const Tokens &separatedTokens,
                      const QString &shapeKey);
        bool matches(const QString &statement, std::vector<QVariant> &out, std::vector<OpenToken> &filled);
    };
    // A generation run writes a few tables in turn (the voucher, its lines, its taxes).
    static constexpr size_t kInsertShapes = 4;

    // The plan of statements of that key, kept from the second time it is asked for.
    Plan planOf(const QString &key, Tokens tokens);
    // A statement without values is its own key: once its plan is kept it is found by its text,
    // without cutting it into tokens again (the run asks for the last row id so, at every voucher).
    const Plan *keptWithoutValues(const QString &statement) const;

    // Lookups, updates and deletes of a save run a few dozen shapes over and over.
    static constexpr qsizetype kQueryShapes = 128;
    // The shape of a statement other than an INSERT, found by its text with the values left out.
    Plan queryPlan(const QString &statement);

    std::array<KnownShape, kInsertShapes> m_inserts;
    QHash<quint64, KnownShape> m_queries;
    std::vector<OpenToken> m_filled;
    quint64 m_uses = 0;
    QHash<QString, Plan> m_plans;
    QSet<size_t> m_seenOnce;
    bool m_bindQueryValues = true;
};

}  // namespace platform::db::jet
