#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The column types of the Jet files: how the SQLite stand-in declares them and reads them back.
namespace platform::db::JetColumnTypes {

// The SQLite declaration of a Jet type ("TEXT", sizes as "50"), or nothing for a name that is
// not a Jet type. COUNTER is declared by the caller (it carries the key).
std::optional<QString> sqliteDeclaration(const QString &jetType, const QStringList &sizes);

struct AdoColumnType {
    int adoType;
    long definedSize;
};
// The ADO type and size of a declared column type; nothing for an undeclared (expression) one.
std::optional<AdoColumnType> fromDeclaration(const QString &declaredType);

}  // namespace platform::db::JetColumnTypes
