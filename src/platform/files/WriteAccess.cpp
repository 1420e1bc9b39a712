#include "platform/files/WriteAccess.h"

#include "platform/files/Accounts.h"
#include "platform/files/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <vector>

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

// "rw-r--r--", as ls shows the permissions.
QString permissions(mode_t mode) {
    QString text;
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit)
        text += (mode & (1u << bit)) ? QLatin1Char(letters[(8 - bit) % 3]) : QLatin1Char('-');
    if (mode & S_ISGID) text[5] = (mode & S_IXGRP) ? QLatin1Char('s') : QLatin1Char('S');
    return text;
}

// A file gone while it is looked at (an engine's -wal or -shm that the last program on the database
// removed when it closed) refuses nothing: the engine makes it anew.
bool stillRefuses(const QString &path, int error) {
    return error != 0 && error != ENOENT && QFileInfo::exists(path);
}

}  // namespace

std::vector<Refusal> refusals(const QStringList &paths) {
    std::vector<Refusal> found;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path)) continue;
        if (const int error = refusalOf(path); stillRefuses(path, error)) found.push_back({path, error});
    }
    return found;
}

Refusal firstRefusal(const QStringList &paths) {
    const std::vector<Refusal> found = refusals(paths);
    return found.empty() ? Refusal{} : found.front();
}

QString whose(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return QString();
    return QStringLiteral(" (es de la cuenta ") + Accounts::accountName(info.st_uid) +
           QStringLiteral(" y del grupo ") + Accounts::groupName(info.st_gid) +
           QStringLiteral(", con permisos ") + permissions(info.st_mode) + QLatin1Char(')');
}

QString outsideGroup(const QString &folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        Accounts::inGroup(info.st_gid))
        return QString();
    const QString grupo = Accounts::groupName(info.st_gid);
    if (Accounts::listedInGroup(info.st_gid))
        return QStringLiteral(" y la sesión de ") + Accounts::thisAccount() +
               QStringLiteral(" empezó antes de que entrara al grupo ") + grupo +
               QStringLiteral(": debe cerrar la sesión y volver a entrar");
    return QStringLiteral(" y este usuario, ") + Accounts::thisAccount() +
           QStringLiteral(", no pertenece al grupo ") + grupo;
}

QString describe(const Refusal &refusal) {
    const QString what =
        (QFileInfo(refusal.path).isDir() ? QStringLiteral("la carpeta ") : QStringLiteral("el archivo ")) +
        refusal.path;
    switch (refusal.error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("este usuario no tiene permiso para escribir en ") + what +
                   whose(refusal.path) + outsideGroup(refusal.path);
        case EROFS:
            return what + QStringLiteral(" está en un disco de solo lectura");
        default:
            return QStringLiteral("el sistema no deja escribir en ") + what + QStringLiteral(" (error ") +
                   QString::number(refusal.error) + QLatin1Char(')');
    }
}

FolderSharing folderSharing(mode_t mode) {
    // A folder with the sticky bit (as /tmp) lets each account keep its own files there.
    if (!S_ISDIR(mode) || (mode & S_ISVTX)) return FolderSharing::None;
    if (mode & S_IWOTH) return FolderSharing::Everyone;
    return (mode & S_IWGRP) ? FolderSharing::Group : FolderSharing::None;
}

void setCheckForTests(std::function<int(const QString &path)> refusal) {
    checkForTests() = std::move(refusal);
}

namespace {

// Gives the open file `fd` `mode` and what the others who share `carpeta` need to use it: the
// folder's group with its read and write (and search, for a folder); in a folder everyone writes,
// the same for everyone too. False when neither could be given.
bool giveFolderGroup(int fd, const struct stat &carpeta, mode_t mode) {
    struct stat archivo {};
    if (::fstat(fd, &archivo) != 0) return false;
    // A folder without setgid leaves the file in the clerk's own group: the folder's is given when
    // the clerk belongs to it.
    const bool conGrupo = archivo.st_gid == carpeta.st_gid || ::fchown(fd, uid_t(-1), carpeta.st_gid) == 0;
    const bool esCarpeta = S_ISDIR(archivo.st_mode);
    mode_t dar = esCarpeta ? S_IRWXG : S_IRGRP | S_IWGRP;
    // A folder everyone writes lets in clerks who are not in its group, even once the maker is: one
    // the administrator has not added yet must still write what this clerk makes there.
    if (folderSharing(carpeta.st_mode) == FolderSharing::Everyone)
        dar |= esCarpeta ? S_IRWXO : S_IROTH | S_IWOTH;
    else if (!conGrupo)
        return false;
    return ::fchmod(fd, (mode & 07777) | dar) == 0;
}

}  // namespace

void shareWithFolderGroup(int fd, const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0 ||
        folderSharing(carpeta.st_mode) == FolderSharing::None)
        return;
    struct stat archivo {};
    if (::fstat(fd, &archivo) != 0) return;
    giveFolderGroup(fd, carpeta, archivo.st_mode);
}

void prepareBeside(const QString &path, const QString &database) {
    const QByteArray nombre = QFile::encodeName(path);
    const QString folder = QFileInfo(path).absolutePath();
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0 ||
        folderSharing(carpeta.st_mode) == FolderSharing::None)
        return;
    struct stat base {};
    const mode_t mode = ::stat(QFile::encodeName(database).constData(), &base) == 0 ? base.st_mode : 0660;
    struct stat existente {};
    if (::lstat(nombre.constData(), &existente) == 0) {
        // One this clerk left in its own group (an earlier version made it so) is mended; another
        // clerk's is that clerk's to mend, and the start-up names it.
        if (!S_ISREG(existente.st_mode) || existente.st_uid != ::geteuid()) return;
        const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return;
        giveFolderGroup(fd, carpeta, existente.st_mode);
        ::close(fd);
        return;
    }
    // Made aside and linked in with its group already given: no other clerk ever sees it in this
    // clerk's own group. A name taken meanwhile by another copy is that copy's file.
    const QString aside = Paths::temporaryBeside(path);
    const QByteArray temporal = QFile::encodeName(aside);
    const int fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const bool dado = giveFolderGroup(fd, carpeta, mode);
    ::close(fd);
    // Linked, or renamed where the file system has no hard links; never over another copy's file.
    if (!dado || !Paths::renameIfMissing(aside, path)) ::unlink(temporal.constData());
}

bool makeSharedFolder(const QString &path) {
    const QByteArray nombre = QFile::encodeName(path);
    if (::mkdir(nombre.constData(), 0777) != 0 && errno != EEXIST) return false;
    const int fd = ::open(nombre.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat carpeta {};
    // Another clerk's folder is that clerk's to mend.
    if (::fstat(fd, &carpeta) == 0 && carpeta.st_uid == ::geteuid())
        shareWithFolderGroup(fd, QFileInfo(path).absolutePath());
    ::close(fd);
    return true;
}

void giveNewFileMode(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    ::fchmod(fd, 0666 & ~currentUmask());
    shareWithFolderGroup(fd, QFileInfo(path).absolutePath());
    ::close(fd);
}

}  // namespace platform::WriteAccess
