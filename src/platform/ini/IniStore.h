#pragma once

#include <QString>
#include <QStringList>

namespace platform::IniStore {

// Profile-string semantics: sections and keys without regard to case; a missing or empty value
// gives the default; reads are cut to maxChars; a write creates the file and the section.
QString read(const QString &path, const QString &section, const QString &key, const QString &defaultValue,
             int maxChars = 254);
QStringList keys(const QString &path, const QString &section);
QStringList sections(const QString &path);

bool write(const QString &path, const QString &section, const QString &key, const QString &value);
// Creates the section, with no entries, when the file does not have it yet.
bool addSection(const QString &path, const QString &section);
bool removeKey(const QString &path, const QString &section, const QString &key);
bool removeSection(const QString &path, const QString &section);

}  // namespace platform::IniStore
