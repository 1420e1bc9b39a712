/*
 * Sorts a folder into one Reach: stat says whether it is there, then access whether this user may
 * list and enter it. When stat is refused, the path is walked from the root to name the folder
 * that blocks it.
 */
#include "platform/files/FolderReach.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>

namespace platform::FolderReach {

namespace {

bool mayEnter(const QString &folder, int mode) {
    return ::access(QFile::encodeName(folder).constData(), mode) == 0;
}

// The first folder from the root down that this user may not pass through.
QString firstClosed(const QString &folder) {
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    QString way;
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        way += QLatin1Char('/') + part;
        // With /srv/a closed, /srv/a/b gives /srv/a. An error other than EACCES names the whole
        // path instead.
        if (!mayEnter(way, X_OK)) return errno == EACCES ? way : clean;
    }
    return clean;
}

}  // namespace

Answer of(const QString &folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) return {Reach::NotAFolder, {}, 0};
        if (!mayEnter(folder, R_OK | X_OK)) return {Reach::NoPermission, QDir::cleanPath(folder), 0};
        return {};
    }
    // Kept at once, since the access calls in firstClosed may change errno.
    const int error = errno;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return {Reach::Missing, {}, error};
        case EACCES:
        case EPERM:
            return {Reach::NoPermission, firstClosed(folder), error};
        default:
            return {Reach::Unreachable, {}, error};
    }
}

}  // namespace platform::FolderReach
