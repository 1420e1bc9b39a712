/*
 * Builds the settings path anew at each call, from the one static override or, while that is
 * empty, from the environment; it only names the folder and does not create it.
 */
#include "platform/files/UserConfigFolder.h"

#include <QDir>

namespace platform::UserConfigFolder {

namespace {
QString &overridden() {
    static QString folder;
    return folder;
}
}  // namespace

QString path() {
    if (!overridden().isEmpty()) return overridden();
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/tramvale");
}

void setForTests(const QString &folder) {
    overridden() = folder;
}

}  // namespace platform::UserConfigFolder
