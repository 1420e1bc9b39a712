#include "platform/db/jet/JetPlanCache.h"

#include "platform/db/jet/JetBoundValues.h"

namespace platform::db::jet {

namespace {

constexpr qsizetype kPlanCacheSize = 1024;

bool startsWithInsert(const QString &statement) {
    qsizetype i = 0;
    while (i < statement.size() && statement[i].isSpace()) ++i;
    return QStringView(statement).mid(i, 6).compare(QLatin1String("INSERT"), Qt::CaseInsensitive) == 0;
}

// A hash of the statement's text with its values left out, each as its kind: statements of one
// shape share it. Only a hint: the shape found is matched against the whole text.
quint64 skeletonOf(QStringView s) {
    quint64 h = 1469598103934665603ull;
    const auto mix = [&h](char16_t c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = s[i].unicode();
        // Letters and most signs, nearly the whole text, start no value.
        if (c > u'9' || (c < u'0' && c != u'\'' && c != u'#')) {
            mix(c);
            ++i;
            continue;
        }
        const auto afterName = [&] {
            return i > 0 && (s[i - 1].isLetterOrNumber() || s[i - 1] == u'_' || s[i - 1] == u'$');
        };
        if (c == u'\'') {
            qsizetype k = i + 1;
            while (k < n && !(s[k] == u'\'' && !(k + 1 < n && s[k + 1] == u'\''))) k += s[k] == u'\'' ? 2 : 1;
            mix(1);
            i = k + 1;
        } else if (c == u'#' && s.indexOf(u'#', i + 1) > i) {
            mix(2);
            i = s.indexOf(u'#', i + 1) + 1;
        } else if (c >= u'0' && c <= u'9' && !afterName()) {
            qsizetype k = i + 1;
            while (k < n && ((s[k] >= u'0' && s[k] <= u'9') || s[k] == u'.' || s[k] == u'e' || s[k] == u'E' ||
                             ((s[k] == u'+' || s[k] == u'-') && (s[k - 1] == u'e' || s[k - 1] == u'E'))))
                ++k;
            mix(3);
            i = k;
        } else {
            mix(c);
            ++i;
        }
    }
    return h;
}

bool isLiteral(const Token &t) {
    return t.kind == TokenKind::Text || t.kind == TokenKind::Number || t.kind == TokenKind::Date;
}

}  // namespace

const Plan *PlanCache::keptWithoutValues(const QString &statement) const {
    // Keys made of tokens start with a token's kind, below any character a statement starts with.
    if (statement.isEmpty() || statement.front().unicode() < 0x20) return nullptr;
    const auto it = m_plans.constFind(statement);
    return it == m_plans.constEnd() || !it->params.empty() ? nullptr : &*it;
}

Plan PlanCache::plan(const QString &statement) {
    std::vector<QVariant> values;
    const bool insert = startsWithInsert(statement);
    if (!insert && m_bindQueryValues) return queryPlan(statement);
    if (insert) {
        for (KnownShape &known : m_inserts) {
            if (known.key.isEmpty() || !known.matches(statement, values, m_filled)) continue;
            known.lastUse = ++m_uses;
            if (!known.plan) known.plan = planOf(known.key, known.separated);
            Plan p = *known.plan;
            p.params = std::move(values);
            return p;
        }
    }
    if (const Plan *kept = keptWithoutValues(statement)) return *kept;
    Tokens tokens = tokenize(statement);
    Tokens written;
    if (insert) {
        written = tokens;
        values = separateInsertValues(tokens);
    }
    const QString key = values.empty() ? statement : tokensKey(tokens);
    KnownShape *shape = nullptr;
    if (!values.empty()) {
        // The place of the same shape (a row it could not read, such as a date Jet refuses), or
        // of the one least recently used.
        shape = &*std::min_element(m_inserts.begin(), m_inserts.end(),
                                   [&](const KnownShape &a, const KnownShape &b) {
                                       if ((a.key == key) != (b.key == key)) return a.key == key;
                                       return a.lastUse < b.lastUse;
                                   });
        if (shape->remember(statement, written, tokens, key))
            shape->lastUse = ++m_uses;
        else
            shape = nullptr;
    }
    Plan p = planOf(key, std::move(tokens));
    if (shape) shape->plan = p;
    p.params = std::move(values);
    return p;
}

Plan PlanCache::queryPlan(const QString &statement) {
    std::vector<QVariant> values;
    const quint64 skeleton = skeletonOf(statement);
    if (const auto known = m_queries.find(skeleton);
        known != m_queries.end() && known->matches(statement, values, m_filled)) {
        known->lastUse = ++m_uses;
        if (!known->plan) known->plan = planOf(known->key, known->separated);
        Plan p = *known->plan;
        p.params = std::move(values);
        return p;
    }
    if (const Plan *kept = keptWithoutValues(statement)) return *kept;
    Tokens tokens = tokenize(statement);
    const Tokens written = tokens;
    values = separateQueryValues(tokens);
    const QString key = values.empty() ? statement : tokensKey(tokens);
    KnownShape shape;
    shape.plainNumbers = true;
    const bool remembered = !values.empty() && shape.remember(statement, written, tokens, key);
    Plan p = planOf(key, std::move(tokens));
    if (remembered) {
        if (m_queries.size() >= kQueryShapes && !m_queries.contains(skeleton)) {
            auto oldest = m_queries.begin();
            for (auto it = m_queries.begin(); it != m_queries.end(); ++it)
                if (it->lastUse < oldest->lastUse) oldest = it;
            m_queries.erase(oldest);
        }
        shape.plan = p;
        shape.lastUse = ++m_uses;
        m_queries.insert(skeleton, std::move(shape));
    }
    p.params = std::move(values);
    return p;
}

Plan PlanCache::planOf(const QString &key, Tokens tokens) {
    if (const auto it = m_plans.constFind(key); it != m_plans.constEnd()) return *it;
    Plan p = rewrite(std::move(tokens));
    // Statements with their values written in mostly run once: a plan is kept from its second run.
    const size_t hash = qHash(key);
    if (m_seenOnce.contains(hash)) {
        if (m_plans.size() >= kPlanCacheSize) m_plans.clear();
        m_plans.insert(key, p);
    } else {
        if (m_seenOnce.size() >= 8 * kPlanCacheSize) m_seenOnce.clear();
        m_seenOnce.insert(hash);
    }
    return p;
}

void PlanCache::clear() {
    m_plans.clear();
    m_seenOnce.clear();
    m_inserts = {};
    m_queries.clear();
    m_uses = 0;
}

bool PlanCache::KnownShape::remember(const QString &statement, const Tokens &written,
                                     const Tokens &separatedTokens, const QString &shapeKey) {
    // Only a statement its tokens spell as written can be recognised from its text.
    if (join(written) != statement) return false;
    std::vector<bool> open(written.size(), false);
    values.clear();
    for (size_t i = 0; i < written.size(); ++i) {
        // A value taken out: its token no longer reads as written.
        open[i] = isLiteral(written[i]) && separatedTokens[i].text != written[i].text;
        if (!open[i]) continue;
        // CCur('...') folded to its value: the call stays fixed text, its argument is the value.
        const bool call = i >= 2 && separatedTokens[i - 2].kind == TokenKind::Space &&
                          separatedTokens[i - 2].text.isEmpty();
        values.push_back({call ? foldOf(written[i - 2].text) : Fold::None, {}, {}});
    }
    shape = Shape(written, open);
    separated = separatedTokens;
    key = shapeKey;
    plan.reset();
    return true;
}

bool PlanCache::KnownShape::matches(const QString &statement, std::vector<QVariant> &out,
                                    std::vector<OpenToken> &filled) {
    if (!shape.match(statement, filled)) return false;
    out.clear();
    out.reserve(filled.size());
    for (size_t k = 0; k < filled.size(); ++k) {
        const QStringView text = QStringView(statement).sliced(filled[k].from, filled[k].length);
        Value &v = values[k];
        // Reading a date or a folded call costs more than comparing its text with the last one.
        const bool repeatable = v.fold != Fold::None || filled[k].kind == TokenKind::Date;
        if (repeatable && v.lastValue.isValid() && text == v.lastText) {
            out.push_back(v.lastValue);
            continue;
        }
        // A value the function or the date reading refuses is left to the whole rewrite, which
        // reports it as Jet does; so is a number that would not read the same bound.
        if (plainNumbers && filled[k].kind == TokenKind::Number && !bindableNumber(text)) return false;
        std::optional<QVariant> value = v.fold == Fold::None ? literalValue(filled[k].kind, text)
                                                             : foldedCall(v.fold, filled[k].kind, text);
        if (!value) return false;
        if (repeatable) {
            v.lastText = text.toString();
            v.lastValue = *value;
        }
        out.push_back(std::move(*value));
    }
    return true;
}

}  // namespace platform::db::jet
