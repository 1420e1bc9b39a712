/*
 * Saves a connection's page cache bound, replaces it, and restores it on destruction; with no open
 * driver or no reported bound, both steps do nothing.
 */
#include "platform/db/PageCacheLimit.h"

#include "platform/db/Connection.h"

namespace platform::db {

namespace {

Driver *openDriver(Connection &connection) {
    return connection.isOpen() ? &connection.driver() : nullptr;
}

}  // namespace

PageCacheLimit::PageCacheLimit(Connection &connection, int kib, When when) : m_connection(connection) {
    Driver *driver = openDriver(connection);
    if (!driver) return;
    m_before = driver->pageCache();
    if (!m_before) return;
    if (when == When::FileLargerThanCache && !driver->fileLargerThanCache(*m_before, kib)) {
        m_before.reset();
        return;
    }
    m_driver = driver;
    // SQLite reads a negative cache_size as KiB, a positive one as pages: 2000 KiB goes as -2000.
    driver->setPageCache(-kib);
}

PageCacheLimit::~PageCacheLimit() {
    // m_driver is only compared until it matches: a reopened connection may have another driver.
    if (!m_before || !m_connection.isOpen() || &m_connection.driver() != m_driver) return;
    m_driver->setPageCache(*m_before);
}

void PageCacheLimit::set(Connection &connection, int kib) {
    if (Driver *driver = openDriver(connection)) driver->setPageCache(-kib);
}

}  // namespace platform::db
