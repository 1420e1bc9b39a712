#pragma once

#include <QString>

namespace platform::db::mysql {

// A name in backquotes, a backquote inside doubled: the server reads it as that one name, whatever
// it holds.
inline QString quoteName(const QString &name) {
    return '`' + QString(name).replace('`', QStringLiteral("``")) + '`';
}

}  // namespace platform::db::mysql
