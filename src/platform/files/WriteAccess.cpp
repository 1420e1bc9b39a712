#include "platform/files/WriteAccess.h"

#include "platform/files/Paths.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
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

// A folder several accounts share through its group: its group may write it. A folder with the
// sticky bit (as /tmp) lets each account keep its own files there: it shares nothing with a group.
bool sharesWithGroup(const struct stat &carpeta) {
    return S_ISDIR(carpeta.st_mode) && (carpeta.st_mode & S_IWGRP) && !(carpeta.st_mode & S_ISVTX);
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

// Whether the account database puts this user in `gid`, whatever this session's groups are.
bool listedInGroup(gid_t gid) {
    const passwd *cuenta = ::getpwuid(::geteuid());
    if (!cuenta) return false;
    if (cuenta->pw_gid == gid) return true;
    const group *grupo = ::getgrgid(gid);
    if (!grupo) return false;
    for (char **miembro = grupo->gr_mem; *miembro; ++miembro)
        if (std::strcmp(*miembro, cuenta->pw_name) == 0) return true;
    return false;
}

// The account whose private group `gid` is (a group named as that account, its own group, with no
// other member), or an empty text.
QString privateGroupOwner(gid_t gid) {
    const group *grupo = ::getgrgid(gid);
    if (!grupo) return QString();
    const QByteArray nombre(grupo->gr_name);
    for (char **miembro = grupo->gr_mem; *miembro; ++miembro)
        if (nombre != *miembro) return QString();
    const passwd *cuenta = ::getpwnam(nombre.constData());
    return cuenta && cuenta->pw_gid == gid ? QString::fromLocal8Bit(nombre) : QString();
}

// The group the advice gives a folder that belongs to a clerk's own group.
const QString kGrupoCompartido = QStringLiteral("tramvale");

QString quoted(const QString &path) {
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

// A group or account name as one word of the line: quoted when it holds more than the usual
// letters (a directory's "domain users").
QString shellWord(const QString &nombre) {
    static const QRegularExpression comun(QStringLiteral("^[A-Za-z0-9._-]+$"));
    return comun.match(nombre).hasMatch() ? nombre : quoted(nombre);
}

// The line that puts `cuenta` in `grupo`; a session keeps the groups it began with.
QString addToGroup(const QString &grupo, const QString &cuenta) {
    return QStringLiteral("sudo usermod -aG ") + shellWord(grupo) + QLatin1Char(' ') + shellWord(cuenta) +
           QStringLiteral("   # luego ") + cuenta + QStringLiteral(" cierra la sesión y vuelve a entrar");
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
        // A file gone since (an engine's -wal or -shm the last program on the database removed)
        // refuses nothing.
        if (const int error = refusalOf(path); error != 0 && error != ENOENT) return {path, error};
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
            if (S_ISDIR(info.st_mode) && !inGroup(info.st_gid)) {
                if (listedInGroup(info.st_gid))
                    text += QStringLiteral(" y la sesión de ") + accountName(::geteuid()) +
                            QStringLiteral(" empezó antes de que entrara al grupo ") +
                            groupName(info.st_gid) +
                            QStringLiteral(": debe cerrar la sesión y volver a entrar");
                else
                    text += QStringLiteral(" y este usuario, ") + accountName(::geteuid()) +
                            QStringLiteral(", no pertenece al grupo ") + groupName(info.st_gid);
            }
            return text;
        }
        case EROFS:
            return what + QStringLiteral(" está en un disco de solo lectura");
        default:
            return QStringLiteral("el sistema no deja escribir en ") + what + QStringLiteral(" (error ") +
                   QString::number(refusal.error) + QLatin1Char(')');
    }
}

namespace {

// The folder and its files moved to a group of their own, for a folder in a clerk's own group:
// adding the other clerks to that group would give them that clerk's files elsewhere too.
QStringList sharedGroupCommands(const QString &folder, const QString &dueno) {
    QStringList commands{QStringLiteral("sudo groupadd -f ") + kGrupoCompartido};
    const QString yo = accountName(::geteuid());
    for (const QString &cuenta : {dueno, yo})
        if (!commands.contains(addToGroup(kGrupoCompartido, cuenta)))
            commands << addToGroup(kGrupoCompartido, cuenta);
    commands << QStringLiteral("sudo chgrp -R ") + kGrupoCompartido + QLatin1Char(' ') + quoted(folder)
             << QStringLiteral("sudo chmod -R g+rw ") + quoted(folder)
             << QStringLiteral("sudo chmod g+rwxs ") + quoted(folder);
    return commands;
}

}  // namespace

QStringList groupWriteCommands(const std::vector<Refusal> &refused, const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0) return {};
    const bool permisos = std::any_of(refused.begin(), refused.end(),
                                      [](const Refusal &r) { return permissionRefused(r.error); });
    if (const QString dueno = privateGroupOwner(carpeta.st_gid); !dueno.isEmpty())
        return permisos ? sharedGroupCommands(folder, dueno) : QStringList();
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
            commands << QStringLiteral("sudo chgrp ") + shellWord(grupo) + QLatin1Char(' ') +
                            quoted(refusal.path);
        commands << QStringLiteral("sudo chmod g+rw ") + quoted(refusal.path);
    }
    if (carpetaNegada) {
        commands << QStringLiteral("sudo chmod g+rwxs ") + quoted(folder);
        if (!inGroup(carpeta.st_gid))
            commands << (listedInGroup(carpeta.st_gid)
                             ? QStringLiteral("# ") + accountName(::geteuid()) +
                                   QStringLiteral(" ya está en el grupo ") + grupo +
                                   QStringLiteral(": cierra la sesión y vuelve a entrar")
                             : addToGroup(grupo, accountName(::geteuid())));
    } else if (sharesWithGroup(carpeta) && !(carpeta.st_mode & S_ISGID)) {
        commands << QStringLiteral("sudo chmod g+s ") + quoted(folder);
    }
    return commands;
}

QStringList sharingCommands(const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0 || !sharesWithGroup(carpeta)) return {};
    // A folder in one clerk's own group is that clerk's alone (umask 002 makes every folder so):
    // nothing to tell until another clerk is refused.
    if ((carpeta.st_mode & S_ISGID) || !privateGroupOwner(carpeta.st_gid).isEmpty()) return {};
    return {QStringLiteral("sudo chmod g+s ") + quoted(folder)};
}

void setCheckForTests(std::function<int(const QString &path)> refusal) {
    checkForTests() = std::move(refusal);
}

namespace {

// Gives the open file `fd` the group of `carpeta` (when this user belongs to it) and `mode` with
// the group's read and write (and search, for a folder); false when the group could not be given.
bool giveFolderGroup(int fd, const struct stat &carpeta, mode_t mode) {
    struct stat archivo {};
    if (::fstat(fd, &archivo) != 0) return false;
    // A folder without setgid leaves the file in the clerk's own group: the folder's is given when
    // the clerk belongs to it, else the file keeps what the umask gave.
    if (archivo.st_gid != carpeta.st_gid && ::fchown(fd, uid_t(-1), carpeta.st_gid) != 0) return false;
    const mode_t grupo = S_ISDIR(archivo.st_mode) ? S_IRWXG : S_IRGRP | S_IWGRP;
    return ::fchmod(fd, (mode & 07777) | grupo) == 0;
}

}  // namespace

void shareWithFolderGroup(int fd, const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0 || !sharesWithGroup(carpeta)) return;
    struct stat archivo {};
    if (::fstat(fd, &archivo) != 0) return;
    giveFolderGroup(fd, carpeta, archivo.st_mode);
}

void prepareBeside(const QString &path, const QString &database) {
    const QByteArray nombre = QFile::encodeName(path);
    const QString folder = QFileInfo(path).absolutePath();
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0 || !sharesWithGroup(carpeta)) return;
    struct stat base {};
    const mode_t mode = ::stat(QFile::encodeName(database).constData(), &base) == 0 ? base.st_mode : 0660;
    struct stat existente {};
    if (::lstat(nombre.constData(), &existente) == 0) {
        // One this clerk left in its own group (an earlier version made it so) is mended; another
        // clerk's is that clerk's to mend, and the start-up names it.
        if (!S_ISREG(existente.st_mode) || existente.st_uid != ::geteuid()) return;
        if (existente.st_gid == carpeta.st_gid &&
            (existente.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
            return;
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
