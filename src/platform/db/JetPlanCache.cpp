#include "platform/db/JetPlanCache.h"

namespace platform::db::jet {

namespace {

constexpr qsizetype kPlanCacheSize = 1024;

bool startsWithInsert(const QString &statement) {
    qsizetype i = 0;
    while (i < statement.size() && statement[i].isSpace()) ++i;
    return QStringView(statement).mid(i, 6).compare(QLatin1String("INSERT"), Qt::CaseInsensitive) == 0;
}

}  // namespace

Plan PlanCache::plan(const QString &statement) {
    Tokens tokens;
    std::vector<QVariant> values;
    QString key;
    const bool insert = startsWithInsert(statement);
    const bool recognised = insert && m_lastInsert.matches(statement, values);
    if (recognised) {
        key = m_lastInsert.key;
    } else {
        tokens = tokenize(statement);
        Tokens written;
        if (insert) {
            written = tokens;
            values = separateInsertValues(tokens);
        }
        key = values.empty() ? statement : tokensKey(tokens);
        if (!values.empty()) m_lastInsert.remember(statement, written, tokens, key);
    }
    Plan p;
    if (const auto it = m_plans.constFind(key); it != m_plans.constEnd()) {
        p = *it;
    } else {
        p = rewrite(recognised ? m_lastInsert.separated : std::move(tokens));
        // Statements with their values written in mostly run once: a plan is kept from its second run.
        const size_t hash = qHash(key);
        if (m_seenOnce.contains(hash)) {
            if (m_plans.size() >= kPlanCacheSize) m_plans.clear();
            m_plans.insert(key, p);
        } else {
            if (m_seenOnce.size() >= 8 * kPlanCacheSize) m_seenOnce.clear();
            m_seenOnce.insert(hash);
        }
    }
    p.params = std::move(values);
    return p;
}

void PlanCache::clear() {
    m_plans.clear();
    m_seenOnce.clear();
    m_lastInsert = {};
}

void PlanCache::InsertShape::remember(const QString &statement, const Tokens &written,
                                      const Tokens &separatedTokens, const QString &shapeKey) {
    // Only a statement its tokens spell as written can be recognised from its text.
    if (join(written) != statement) return;
    shape = written;
    separated = separatedTokens;
    key = shapeKey;
    open.assign(written.size(), false);
    folded.clear();
    for (size_t i = 0; i < written.size(); ++i) {
        open[i] = separated[i].isSymbol("?") && !written[i].isSymbol("?");
        if (!open[i]) continue;
        // CCur('...') folded to its value: the call stays fixed text, its argument is the value.
        const bool call =
            i >= 2 && separated[i - 2].kind == TokenKind::Space && separated[i - 2].text.isEmpty();
        folded.push_back(call ? written[i - 2].text : QString());
    }
}

bool PlanCache::InsertShape::matches(const QString &statement, std::vector<QVariant> &values) {
    if (shape.empty() || !sameShape(statement, shape, open, filled)) return false;
    values.clear();
    for (size_t k = 0; k < filled.size(); ++k) {
        // A value the function or the date reading refuses is left to the whole rewrite, which
        // reports it as Jet does.
        std::optional<QVariant> value =
            folded[k].isEmpty() ? literalValue(filled[k]) : foldedCall(folded[k], filled[k]);
        if (!value) return false;
        values.push_back(std::move(*value));
    }
    return true;
}

}  // namespace platform::db::jet
