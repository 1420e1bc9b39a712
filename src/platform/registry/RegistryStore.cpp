/*
 * Emulates a registry on top of an INI file: a key is a section named by its full path, and a
 * value is an entry in it. Names are escaped on the way in, and section names are decoded again
 * before they are compared or listed. Hives have no section of their own; they exist by the form
 * of their name alone. The other keys must be made with createKey before setValue accepts them,
 * and must be emptied of sub-keys before deleteKey removes them. No state is held in memory, so
 * each operation works on what the file holds.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/files/UserConfigFolder.h"
#include "platform/ini/IniStore.h"

#include <QDir>
#include <QUrl>
#include <limits>

namespace platform::RegistryStore {

namespace {

// Value data is kept as "<type>:<hex bytes>", so any bytes survive the text file.
constexpr int kUnlimited = std::numeric_limits<int>::max();
const QString kDefaultValueName = QStringLiteral("@");

// A non-empty name without a backslash counts as a hive, whatever the name is.
bool isHive(const QString &key) {
    return !key.isEmpty() && !key.contains('\\');
}

// A section name may not hold brackets; the percent sign escapes them.
QString section(const QString &key) {
    QString s = key;
    // The percent sign must go first, or it would escape the escapes of the brackets again. "A[1]"
    // becomes "A%5B1%5D", which keyOfSection turns back.
    return s.replace('%', QLatin1String("%25"))
        .replace('[', QLatin1String("%5B"))
        .replace(']', QLatin1String("%5D"));
}

QString keyOfSection(const QString &sectionName) {
    return QUrl::fromPercentEncoding(sectionName.toUtf8());
}

// Any value name fits an INI key: the empty name is "@", every other character that could clash is
// escaped.
QString entry(const QString &name) {
    // A value really named "@" is encoded as "%40", so it cannot collide with the default value.
    return name.isEmpty() ? kDefaultValueName : QString::fromLatin1(QUrl::toPercentEncoding(name));
}

bool same(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

long written(bool ok) {
    return ok ? Result::Success : Result::CannotWrite;
}

}  // namespace

QString storePath() {
    return UserConfigFolder::path() + QStringLiteral("/registry.ini");
}

bool keyExists(const QString &key) {
    if (isHive(key)) return true;
    for (const QString &s : IniStore::sections(storePath()))
        if (same(keyOfSection(s), key)) return true;
    return false;
}

long createKey(const QString &key) {
    if (key.isEmpty()) return Result::InvalidParameter;
    if (!QDir().mkpath(UserConfigFolder::path())) return Result::CannotWrite;
    const QStringList parts = key.split('\\');
    QString path = parts.first();
    for (int i = 1; i < parts.size(); ++i) {
        path += '\\' + parts[i];
        // For "HKEY_X\A\B" this adds "HKEY_X\A" and then "HKEY_X\A\B". Parents therefore have
        // sections of their own, which subKeys relies on to list them. A failure part way leaves
        // the keys already added.
        if (!keyExists(path) && !IniStore::addSection(storePath(), section(path))) return Result::CannotWrite;
    }
    return Result::Success;
}

long queryValue(const QString &key, const QString &name, Value &value) {
    if (!keyExists(key)) return Result::NotFound;
    // An absent value reads as empty text, which has no colon and so ends as NotFound below. A
    // value with no bytes is kept as "3:" and is still found.
    const QString stored = IniStore::read(storePath(), section(key), entry(name), {}, kUnlimited);
    const int colon = int(stored.indexOf(':'));
    bool ok = false;
    const std::uint32_t type = stored.left(colon).toUInt(&ok);
    if (colon < 0 || !ok) return Result::NotFound;
    // "4:01000000" gives type 4 and the bytes 01 00 00 00. The caller's value is assigned only
    // here, so it is unchanged on failure.
    value = {type, QByteArray::fromHex(stored.mid(colon + 1).toLatin1())};
    return Result::Success;
}

long setValue(const QString &key, const QString &name, const Value &value) {
    if (!keyExists(key)) return Result::NotFound;
    // Hives pass the existence check above, so they need their own refusal: values live only in
    // keys below a hive.
    if (isHive(key)) return Result::AccessDenied;
    const QString stored = QString::number(value.type) + ':' + QString::fromLatin1(value.data.toHex());
    return written(IniStore::write(storePath(), section(key), entry(name), stored));
}

long deleteValue(const QString &key, const QString &name) {
    Value existing;
    // Asked first so that deleting a value that is not there answers NotFound.
    if (const long code = queryValue(key, name, existing); code != Result::Success) return code;
    return written(IniStore::removeKey(storePath(), section(key), entry(name)));
}

long subKeys(const QString &key, QStringList &names) {
    names.clear();
    if (!keyExists(key)) return Result::NotFound;
    // The closing backslash keeps "HKEY_X\AB" from passing as a child of "HKEY_X\A".
    const QString prefix = key + '\\';
    for (const QString &s : IniStore::sections(storePath())) {
        const QString k = keyOfSection(s);
        // Below "HKEY_X\A", the section "HKEY_X\A\B" yields "B"; "HKEY_X\A\B\C" leaves "B\C",
        // whose backslash marks it as a deeper level.
        if (k.startsWith(prefix, Qt::CaseInsensitive) && !k.mid(prefix.size()).contains('\\'))
            names << k.mid(prefix.size());
    }
    return Result::Success;
}

long deleteKey(const QString &key) {
    if (isHive(key) || key.isEmpty()) return Result::AccessDenied;
    QStringList below;
    if (const long code = subKeys(key, below); code != Result::Success) return code;
    if (!below.isEmpty()) return Result::AccessDenied;
    // The section is removed under the name found in the file, since the caller's key may differ
    // from it in case.
    for (const QString &s : IniStore::sections(storePath()))
        if (same(keyOfSection(s), key)) return written(IniStore::removeSection(storePath(), s));
    return Result::NotFound;
}

}  // namespace platform::RegistryStore
