#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The registry the program reads and writes: keys by hive and path ("HKEY_LOCAL_MACHINE\Software\Vorn"),
// each with named, typed values, kept in a per-user file. Key and value names are compared without
// regard to case. Every operation answers a result code, 0 for success.
namespace platform::RegistryStore {

namespace Result {
constexpr long Success = 0;
constexpr long NotFound = 2;
constexpr long AccessDenied = 5;
constexpr long InvalidParameter = 87;
constexpr long CannotWrite = 1013;  // the store's file could not be written
}  // namespace Result

namespace Type {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t Text = 1;
constexpr std::uint32_t ExpandText = 2;
constexpr std::uint32_t Binary = 3;
constexpr std::uint32_t Dword = 4;
constexpr std::uint32_t MultiText = 7;
}  // namespace Type

struct Value {
    std::uint32_t type = Type::None;
    QByteArray data;  // the bytes as stored, text with its ending NUL
};

// A key is its full path, beginning with the hive's name; a hive always exists.
bool keyExists(const QString &key);
// Creates the key and every missing key above it.
long createKey(const QString &key);
// The empty name is the key's default value.
long queryValue(const QString &key, const QString &name, Value &value);
long setValue(const QString &key, const QString &name, const Value &value);
long deleteValue(const QString &key, const QString &name);
// The names of the keys directly below the key.
long subKeys(const QString &key, QStringList &names);
// Deletes a key that has no sub-keys; a hive cannot be deleted.
long deleteKey(const QString &key);

// The file of the store, in the user's configuration folder.
QString storePath();

}  // namespace platform::RegistryStore
