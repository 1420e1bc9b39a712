#pragma once

#include <optional>

namespace platform::db {

class Connection;
class Driver;

// The pages of a Jet file that a connection keeps in memory, held to about `kib` KiB while the
// object lives; the connection's own bound comes back after. A long run that touches a little of
// many pages then holds what one batch of its work needs, not every page it met. A data source's
// server keeps its own pages: nothing changes for it.
class PageCacheLimit {
public:
    // `FileLargerThanCache`: only while the file does not fit in the cache as it stands. A pass over
    // every row of a file that fits finds its pages kept the next time; in one that does not fit,
    // each page is dropped before the pass comes back to it, so keeping them only costs memory.
    enum class When { Always, FileLargerThanCache };
    PageCacheLimit(Connection &connection, int kib, When when = When::Always);
    ~PageCacheLimit();
    PageCacheLimit(const PageCacheLimit &) = delete;
    PageCacheLimit &operator=(const PageCacheLimit &) = delete;

    // The same for good, as for a connection that does only such work.
    static void set(Connection &connection, int kib);

private:
    Connection &m_connection;
    Driver *m_driver = nullptr;   // whose bound was changed, while the connection still has it
    std::optional<int> m_before;  // the bound as SQLite's cache_size gives it
};

}  // namespace platform::db
