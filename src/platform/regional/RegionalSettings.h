#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// The user's regional values (date patterns, separators, currency symbol), kept in a per-user
// store. An item never stored reports the host's own value, so a fresh store shows what the
// machine uses.
namespace platform::RegionalSettings {

// Locale items, by the numbers the system uses for them.
namespace Item {
enum : std::uint32_t {
    SDECIMAL = 0x0E,
    STHOUSAND = 0x0F,
    SCURRENCY = 0x14,
    SMONDECIMALSEP = 0x16,
    SMONTHOUSANDSEP = 0x17,
    SSHORTDATE = 0x1F,
    SLONGDATE = 0x20,
    STIMEFORMAT = 0x1003,
};
}  // namespace Item

// The value of an item; empty for an item the store does not know.
QString value(std::uint32_t item);
// False for an unknown item or when the store cannot be written.
bool setValue(std::uint32_t item, const QString &text);

// The file of the store, in the user's configuration folder.
QString storePath();

// Tests: the locale whose values a fresh store reports (nullopt: the process locale), and items
// whose set must fail.
void setHostLocaleForTests(std::optional<QLocale> locale);
void setRejectedItemsForTests(const QList<std::uint32_t> &items);

}  // namespace platform::RegionalSettings
