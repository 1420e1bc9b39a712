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

// The writes replace the file whole (Paths::replaceFile): a failed one keeps the file as it was and,
// when `failure` is given, puts there the user's message naming the file and the cause.
bool write(const QString &path, const QString &section, const QString &key, const QString &value,
           QString *failure = nullptr);
// Creates the section, with no entries, when the file does not have it yet.
bool addSection(const QString &path, const QString &section, QString *failure = nullptr);
bool removeKey(const QString &path, const QString &section, const QString &key, QString *failure = nullptr);
bool removeSection(const QString &path, const QString &section, QString *failure = nullptr);

}  // namespace platform::IniStore
