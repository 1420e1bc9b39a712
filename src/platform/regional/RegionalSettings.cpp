/*
 * Answers the user's regional values from an INI file, falling back to the host's locale for an
 * item the file does not hold. One table drives both directions: it links an item's number to its
 * key in the file and to the function that takes its value from a locale. Reads and writes look
 * the item up there first, so an unknown number never reaches the file. Two process-wide settings
 * let tests replace the host's locale and make chosen writes fail.
 */
#include "platform/regional/RegionalSettings.h"

#include "platform/files/UserConfigFolder.h"
#include "platform/ini/IniStore.h"

#include <QDir>

namespace platform::RegionalSettings {

namespace {

const QString kSection = QStringLiteral("Regional");

// An override lasts for the rest of the process, until setHostLocaleForTests is called again;
// nullopt brings the system's locale back.
std::optional<QLocale> &hostOverride() {
    static std::optional<QLocale> locale;
    return locale;
}

QList<std::uint32_t> &rejected() {
    static QList<std::uint32_t> items;
    return items;
}

// Each item is kept under the name of its system constant; a fresh store reports the host's value.
struct ItemInfo {
    std::uint32_t item;
    const char *key;
    QString (*host)(const QLocale &);
};

// The key strings are the names in the user's file: renaming one makes the value already stored
// under it unreachable. The monetary separators take the same host values as the ordinary ones,
// but are stored separately and can differ once set.
const ItemInfo kItems[] = {
    {Item::SDECIMAL, "LOCALE_SDECIMAL", [](const QLocale &l) { return l.decimalPoint(); }},
    {Item::STHOUSAND, "LOCALE_STHOUSAND", [](const QLocale &l) { return l.groupSeparator(); }},
    {Item::SCURRENCY, "LOCALE_SCURRENCY", [](const QLocale &l) { return l.currencySymbol(); }},
    {Item::SMONDECIMALSEP, "LOCALE_SMONDECIMALSEP", [](const QLocale &l) { return l.decimalPoint(); }},
    {Item::SMONTHOUSANDSEP, "LOCALE_SMONTHOUSANDSEP", [](const QLocale &l) { return l.groupSeparator(); }},
    {Item::SSHORTDATE, "LOCALE_SSHORTDATE",
     [](const QLocale &l) { return l.dateFormat(QLocale::ShortFormat); }},
    {Item::SLONGDATE, "LOCALE_SLONGDATE", [](const QLocale &l) { return l.dateFormat(QLocale::LongFormat); }},
    {Item::STIMEFORMAT, "LOCALE_STIMEFORMAT",
     [](const QLocale &l) { return l.timeFormat(QLocale::LongFormat); }},
};

const ItemInfo *find(std::uint32_t item) {
    for (const ItemInfo &info : kItems)
        if (info.item == item) return &info;
    return nullptr;
}

// The only place where the host's locale is read: it tells what the machine uses before the
// program has set anything.
QString hostValue(const ItemInfo &info) {
    // Evaluated at each call, not cached, so an override set later takes effect at once for items
    // not yet stored.
    return info.host(hostOverride().value_or(QLocale::system()));
}

}  // namespace

QString storePath() {
    return UserConfigFolder::path() + QStringLiteral("/regional.ini");
}

QString value(std::uint32_t item) {
    const ItemInfo *info = find(item);
    if (!info) return {};
    return IniStore::read(storePath(), kSection, QLatin1String(info->key), hostValue(*info));
}

bool setValue(std::uint32_t item, const QString &text) {
    const ItemInfo *info = find(item);
    if (!info || rejected().contains(item)) return false;
    // The folder may not exist before the first write; mkpath also succeeds when it is already
    // there.
    if (!QDir().mkpath(UserConfigFolder::path())) return false;
    return IniStore::write(storePath(), kSection, QLatin1String(info->key), text);
}

void setHostLocaleForTests(std::optional<QLocale> locale) {
    hostOverride() = std::move(locale);
}

void setRejectedItemsForTests(const QList<std::uint32_t> &items) {
    // Replaces the whole list rather than adding to it, so an empty list ends the refusals.
    rejected() = items;
}

}  // namespace platform::RegionalSettings
