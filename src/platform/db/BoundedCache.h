#pragma once

#include <QHash>
#include <list>
#include <utility>

namespace platform::db {

// A cache of at most `limit` entries: when a new one would pass the limit, the entry least recently
// used goes. What a run uses again and again stays, however many entries pass through once. Every
// cache of a connection follows this one rule, each with its own limit.
template <typename Key, typename Value>
class BoundedCache {
public:
    explicit BoundedCache(qsizetype limit) : m_limit(limit) {}
    BoundedCache(const BoundedCache &) = delete;
    BoundedCache &operator=(const BoundedCache &) = delete;

    // The entry of the key, now the most recently used; nullptr when there is none.
    Value *find(const Key &key) {
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, *found);
        return &m_entries.front().second;
    }
    // Whether the key has an entry, leaving its place as it is.
    bool contains(const Key &key) const { return m_index.contains(key); }
    // The entry of the key, made or written over with `value`, now the most recently used.
    Value &put(const Key &key, Value value) {
        if (Value *kept = find(key)) {
            *kept = std::move(value);
            return *kept;
        }
        m_entries.emplace_front(key, std::move(value));
        m_index.insert(key, m_entries.begin());
        if (qsizetype(m_entries.size()) > m_limit) {
            m_index.remove(m_entries.back().first);
            m_entries.pop_back();
        }
        return m_entries.front().second;
    }
    void remove(const Key &key) {
        const auto found = m_index.find(key);
        if (found == m_index.end()) return;
        m_entries.erase(*found);
        m_index.erase(found);
    }
    void clear() {
        m_index.clear();
        m_entries.clear();
    }
    qsizetype size() const { return m_index.size(); }

private:
    using Entries = std::list<std::pair<Key, Value>>;
    qsizetype m_limit;
    Entries m_entries;  // the most recently used first
    QHash<Key, typename Entries::iterator> m_index;
};

}  // namespace platform::db
