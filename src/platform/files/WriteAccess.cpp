#include "platform/files/WriteAccess.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace platform::WriteAccess {

namespace {

std::function<int(const QString &)> &checkForTests() {
    static std::function<int(const QString &)> check;
    return check;
}

int refusalOf(const QString &path) {
    if (checkForTests()) return checkForTests()(path);
    // A folder is written by making and removing files in it: it needs search rights too.
    const int mode = QFileInfo(path).isDir() ? W_OK | X_OK : W_OK;
    return ::access(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

// The umask as the kernel reports it; reading it through umask() would change it for a moment
// under the other threads.
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 022;
}

}  // namespace

Refusal firstRefusal(const QStringList &paths) {
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path)) continue;
        if (const int error = refusalOf(path)) return {path, error};
    }
    return {};
}

QString describe(const Refusal &refusal) {
    const QString what =
        (QFileInfo(refusal.path).isDir() ? QStringLiteral("la carpeta ") : QStringLiteral("el archivo ")) +
        refusal.path;
    switch (refusal.error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("este usuario no tiene permiso para escribir en ") + what;
        case EROFS:
            return what + QStringLiteral(" está en un disco de solo lectura");
        default:
            return QStringLiteral("el sistema no deja escribir en ") + what + QStringLiteral(" (error ") +
                   QString::number(refusal.error) + QLatin1Char(')');
    }
}

void setCheckForTests(std::function<int(const QString &path)> refusal) {
    checkForTests() = std::move(refusal);
}

void giveUmaskMode(const QString &path) {
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~currentUmask());
}

}  // namespace platform::WriteAccess
