#pragma once

#include "platform/files/UserConfigFolder.h"
#include "platform/regional/RegionalSettings.h"
#include "support/TempDir.h"

#include <QLocale>

namespace testsupport {

// Per-user stores (regional values, registry) in a scratch folder, with a host locale of the
// test's choosing (English, United States unless told otherwise), for the life of the object.
class UserConfigScope {
public:
    explicit UserConfigScope(const QLocale &host = QLocale(QLocale::English, QLocale::UnitedStates)) {
        platform::UserConfigFolder::setForTests(m_dir.file("config/tramvale"));
        platform::RegionalSettings::setHostLocaleForTests(host);
    }
    ~UserConfigScope() {
        platform::RegionalSettings::setRejectedItemsForTests({});
        platform::RegionalSettings::setHostLocaleForTests(std::nullopt);
        platform::UserConfigFolder::setForTests({});
    }
    QString folder() const { return m_dir.file("config/tramvale"); }

private:
    TempDir m_dir;
};

}  // namespace testsupport
