#include "platform/db/BoundedCache.h"

#include <gtest/gtest.h>

using platform::db::BoundedCache;

// A connection's caches hold at most their limit: past it the entry least recently used goes, so what
// a run uses again stays however many entries pass through once; a key kept is written over in place.
TEST(BoundedCache, PastItsLimitTheEntryLeastRecentlyUsedGoes) {
    BoundedCache<QString, int> cache(3);
    cache.put(QStringLiteral("a"), 1);
    cache.put(QStringLiteral("b"), 2);
    cache.put(QStringLiteral("c"), 3);
    cache.put(QStringLiteral("b"), 20);
    ASSERT_NE(cache.find(QStringLiteral("a")), nullptr);  // now used after b and c
    EXPECT_EQ(cache.size(), 3);

    EXPECT_EQ(cache.put(QStringLiteral("d"), 4), 4);
    EXPECT_EQ(cache.size(), 3);
    EXPECT_FALSE(cache.contains(QStringLiteral("c")));
    ASSERT_NE(cache.find(QStringLiteral("b")), nullptr);
    EXPECT_EQ(*cache.find(QStringLiteral("b")), 20);

    // Only a use counts: asking whether a key is kept leaves its place.
    EXPECT_TRUE(cache.contains(QStringLiteral("a")));
    cache.put(QStringLiteral("e"), 5);  // least recently used: a (b was found after d came)
    EXPECT_FALSE(cache.contains(QStringLiteral("a")));
    EXPECT_TRUE(cache.contains(QStringLiteral("d")));

    cache.remove(QStringLiteral("e"));
    EXPECT_EQ(cache.find(QStringLiteral("e")), nullptr);
    EXPECT_EQ(cache.size(), 2);
}
