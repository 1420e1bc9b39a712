#include "platform/files/WriteAccess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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

bool permissionRefused(int error) {
    return error == EACCES || error == EPERM;
}

QString accountName(uid_t uid) {
    const passwd *cuenta = ::getpwuid(uid);
    return cuenta ? QString::fromLocal8Bit(cuenta->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid) {
    const group *grupo = ::getgrgid(gid);
    return grupo ? QString::fromLocal8Bit(grupo->gr_name) : QString::number(gid);
}

bool inGroup(gid_t gid) {
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == gid) return true;
    return false;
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

QString quoted(const QString &path) {
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

}  // namespace

std::vector<Refusal> refusals(const QStringList &paths) {
    std::vector<Refusal> found;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path)) continue;
        if (const int error = refusalOf(path)) found.push_back({path, error});
    }
    return found;
}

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
        case EPERM: {
            QString text = QStringLiteral("este usuario no tiene permiso para escribir en ") + what;
            struct stat info {};
            if (::stat(QFile::encodeName(refusal.path).constData(), &info) != 0) return text;
            text += QStringLiteral(" (es de la cuenta ") + accountName(info.st_uid) +
                    QStringLiteral(" y del grupo ") + groupName(info.st_gid) +
                    QStringLiteral(", con permisos ") + permissions(info.st_mode) + QLatin1Char(')');
            if (S_ISDIR(info.st_mode) && !inGroup(info.st_gid))
                text += QStringLiteral(" y este usuario, ") + accountName(::geteuid()) +
                        QStringLiteral(", no pertenece al grupo ") + groupName(info.st_gid);
            return text;
        }
        case EROFS:
            return what + QStringLiteral(" está en un disco de solo lectura");
        default:
            return QStringLiteral("el sistema no deja escribir en ") + what + QStringLiteral(" (error ") +
                   QString::number(refusal.error) + QLatin1Char(')');
    }
}

QStringList groupWriteCommands(const std::vector<Refusal> &refused, const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0) return {};
    const QString grupo = groupName(carpeta.st_gid);
    QStringList commands;
    bool carpetaNegada = false;
    for (const Refusal &refusal : refused) {
        if (!permissionRefused(refusal.error)) continue;
        struct stat info {};
        if (::stat(QFile::encodeName(refusal.path).constData(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            carpetaNegada = true;
            continue;
        }
        if (info.st_gid != carpeta.st_gid)
            commands << QStringLiteral("sudo chgrp ") + grupo + QLatin1Char(' ') + quoted(refusal.path);
        commands << QStringLiteral("sudo chmod g+rw ") + quoted(refusal.path);
    }
    if (carpetaNegada) {
        commands << QStringLiteral("sudo chmod g+rwxs ") + quoted(folder);
        if (!inGroup(carpeta.st_gid))
            commands << QStringLiteral("sudo usermod -aG ") + grupo + QLatin1Char(' ') +
                            accountName(::geteuid());
    }
    return commands;
}

void setCheckForTests(std::function<int(const QString &path)> refusal) {
    checkForTests() = std::move(refusal);
}

void shareWithFolderGroup(int fd, const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0) return;
    if (!(carpeta.st_mode & S_IWGRP) || (carpeta.st_mode & S_IWOTH)) return;
    struct stat archivo {};
    if (::fstat(fd, &archivo) != 0) return;
    // A folder without setgid leaves the file in the clerk's own group: the folder's is given when
    // the clerk belongs to it, else the file keeps what the umask gave.
    if (archivo.st_gid != carpeta.st_gid && ::fchown(fd, uid_t(-1), carpeta.st_gid) != 0) return;
    ::fchmod(fd, (archivo.st_mode & 07777) | S_IRGRP | S_IWGRP);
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
