#include "platform/files/Paths.h"

#include "platform/files/TemporaryName.h"
#include "platform/files/WriteAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace platform::Paths {

namespace {

const QString kDatos = QStringLiteral("share/tramvale");

bool tieneDatos(const QString &carpeta) {
    return QFileInfo(carpeta + QLatin1Char('/') + kDatos + QStringLiteral("/schema")).isDir();
}

QString carpetaDeDatosDelUsuario() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // The base directory rules ignore a relative value.
    const QString base = QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/tramvale"));
}

}  // namespace

QString programFolder() {
    const QByteArray home = qgetenv("TRAMVALE_HOME");
    if (!home.isEmpty()) return QDir(QString::fromLocal8Bit(home)).absolutePath();
    if (isInstalled()) return carpetaDeDatosDelUsuario();
    return executableFolder();
}

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

bool isInstalled() {
    const QString carpeta = executableFolder();
    return QFileInfo(carpeta).fileName() == QLatin1String("bin") &&
           tieneDatos(carpeta + QStringLiteral("/.."));
}

QString dataFolder() {
    const QString carpeta = executableFolder();
    if (isInstalled()) return QDir::cleanPath(carpeta + QStringLiteral("/../") + kDatos);
    QString arriba = carpeta;
    for (int nivel = 0; nivel < 3; ++nivel, arriba += QStringLiteral("/.."))
        if (tieneDatos(arriba)) return QDir::cleanPath(arriba + QLatin1Char('/') + kDatos);
    // Named in the message of the file that is not found.
    return carpeta + QLatin1Char('/') + kDatos;
}

QString schemaFolder() {
    const QString variable = qEnvironmentVariable("TRAMVALE_SCHEMA_DIR");
    return variable.isEmpty() ? dataFolder() + QStringLiteral("/schema") : variable;
}

namespace {

QString slashes(QString path) {
    path.replace('\\', '/');
    return path;
}

QString child(const QString &dir, const QString &name) {
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

// The entry of `dir` named `part` without regard to case, or `part` itself under `dir`.
QString matchEntry(const QString &dir, const QString &part) {
    const QString exact = child(dir, part);
    if (QFileInfo::exists(exact)) return exact;
    const auto entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0) return child(dir, entry);
    return exact;
}

}  // namespace

QString resolve(const QString &path) {
    const QString p = slashes(path);
    if (p.isEmpty() || QFileInfo::exists(p)) return p;
    const bool absolute = p.startsWith('/');
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    // An absolute path stays absolute even where no part of it exists.
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString &part : parts) {
        if (part == QLatin1String(".")) continue;
        current = part == QLatin1String("..") ? child(current, part) : matchEntry(current, part);
    }
    if (!absolute && current.startsWith(QLatin1String("./"))) current = current.mid(2);
    return current;
}

QString join(const QString &folder, const QString &name) {
    QString f = slashes(folder);
    QString n = slashes(name);
    while (f.endsWith('/') && f.size() > 1) f.chop(1);
    while (n.startsWith('/')) n.remove(0, 1);
    // An unknown folder (a setting left empty) names no file: neither the root nor the current
    // folder may stand in for it.
    if (f.isEmpty()) return QString();
    if (n.isEmpty()) return resolve(f);
    return resolve(f + '/' + n);
}

bool exists(const QString &path) {
    return QFileInfo::exists(resolve(path));
}

namespace {

// What an error of the system says about a write, in the user's words; empty for the errors that
// the folder's own state explains better (a missing folder, a name taken by a folder).
QString reasonOfError(int error, const QString &carpeta) {
    switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("no hay permiso para escribir en la carpeta ") + carpeta;
        case EROFS:
            return QStringLiteral("la carpeta ") + carpeta +
                   QStringLiteral(" está en un disco de solo lectura");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("no queda espacio en el disco de la carpeta ") + carpeta;
        case EFBIG:
            return QStringLiteral("el archivo supera el tamaño máximo que el sistema deja escribir");
        case EIO:
            return QStringLiteral("el disco de la carpeta ") + carpeta +
                   QStringLiteral(" no pudo completar la escritura");
        default:
            return QString();
    }
}

// Writes every byte, or gives the error that stopped it.
int writeAll(int fd, const QByteArray &content) {
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        data += written;
        left -= written;
    }
    return 0;
}

// A symbolic link whose file is gone.
bool danglingLink(const QByteArray &name) {
    struct stat link {};
    struct stat file {};
    return ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
           ::stat(name.constData(), &file) != 0 && errno == ENOENT;
}

// Makes the rename itself last through a power cut; a folder that cannot be synced is no failure.
void syncFolder(const QString &folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Tries a new name this many times when one is taken (a leftover of this process's own name
// would be one): a taken name is never the write's failure.
constexpr int kNameTries = 100;

// A new file beside `target`, named in `aside`: its descriptor, or -1 with errno set.
int openAside(const QString &target, QString &aside, mode_t mode) {
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < kNameTries; ++tries) {
        aside = temporaryBeside(target);
        fd = ::open(QFile::encodeName(aside).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    return fd;
}

// What writeAndRename gives when KeepExisting found `target` made meanwhile by another program; no
// error of the system has this number.
constexpr int kMadeMeanwhile = -1;

// The content in a temporary file beside `target`, flushed to the disk, then put in its place as
// `mode` says: 0, or the error that stopped it (the temporary file is gone then and `target` as it
// was). KeepExisting finding `target` made meanwhile gives kMadeMeanwhile.
int writeAndRename(const QString &target, const QByteArray &content, Publish mode = Publish::Replace) {
    QString aside;
    const int fd = openAside(target, aside, 0666);
    if (fd < 0) return errno;
    const QByteArray temporary = QFile::encodeName(aside);
    const QByteArray to = QFile::encodeName(target);
    struct stat earlier {};
    if (::stat(to.constData(), &earlier) == 0) ::fchmod(fd, earlier.st_mode & 07777);
    WriteAccess::shareWithFolderGroup(fd, QFileInfo(target).absolutePath());
    int error = writeAll(fd, content);
    // Some disks report a failed write only here; a file system without fsync is no failure.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0 && mode == Publish::Replace && std::rename(temporary.constData(), to.constData()) != 0)
        error = errno;
    if (error == 0 && mode == Publish::KeepExisting && !renameIfMissing(aside, target))
        error = errno == EEXIST ? kMadeMeanwhile : errno != 0 ? errno : EIO;
    if (error != 0) ::unlink(temporary.constData());
    return error;
}

}  // namespace

bool replaceFile(const QString &path, const QByteArray &content, QString *failure) {
    const QString target = resolve(path);
    const QFileInfo info(target);
    const QString real = info.isSymLink() && !info.symLinkTarget().isEmpty() ? info.symLinkTarget() : target;
    const int error = writeAndRename(real, content);
    if (error == 0) {
        syncFolder(QFileInfo(real).absolutePath());
        return true;
    }
    if (failure) *failure = writeFailureMessage(target, error);
    return false;
}

bool writeIfMissing(const QString &path, const QByteArray &content, QString *failure) {
    const QString target = resolve(path);
    if (QFileInfo::exists(target)) return true;
    const int error = writeAndRename(target, content, Publish::KeepExisting);
    // Made by another program meanwhile: that copy is the one kept.
    if (error == 0 || error == kMadeMeanwhile) {
        syncFolder(QFileInfo(target).absolutePath());
        return true;
    }
    if (failure) *failure = writeFailureMessage(target, error);
    return false;
}

QString writeFailureReason(const QString &path) {
    const QFileInfo info(resolve(path));
    const QString carpeta = info.absolutePath();
    // The nearest part of the path that exists says whether the folder is missing or blocked.
    QFileInfo existente(carpeta);
    while (!existente.exists() && existente.absoluteFilePath() != existente.absolutePath())
        existente = QFileInfo(existente.absolutePath());
    if (existente.exists() && !existente.isDir())
        return existente.absoluteFilePath() + QStringLiteral(" no es una carpeta");
    if (!QFileInfo::exists(carpeta))
        return QStringLiteral("la carpeta ") + carpeta + QStringLiteral(" no existe");
    if (info.isDir()) return info.absoluteFilePath() + QStringLiteral(" es una carpeta");
    // A probe file beside the target says what the system refuses.
    QString prueba;
    const int fd = openAside(info.absoluteFilePath(), prueba, 0600);
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(QFile::encodeName(prueba).constData());
        return QString();
    }
    const QString motivo = reasonOfError(error, carpeta);
    if (!motivo.isEmpty()) return motivo;
    return QStringLiteral("el sistema no deja escribir en la carpeta ") + carpeta +
           QStringLiteral(" (error ") + QString::number(error) + QLatin1Char(')');
}

QString writeFailureMessage(const QString &path, int error) {
    const QString carpeta = QFileInfo(resolve(path)).absolutePath();
    // A full disk still lets the probe create an empty file: the error of the write itself comes first.
    QString motivo = reasonOfError(error, carpeta);
    if (motivo.isEmpty()) motivo = writeFailureReason(path);
    if (motivo.isEmpty()) motivo = QStringLiteral("no se pudo completar la escritura");
    return QStringLiteral("No se pudo escribir el archivo ") + resolve(path) + QStringLiteral(": ") + motivo +
           QLatin1Char('.');
}

QString temporaryBeside(const QString &target) {
    return TemporaryName::beside(QFileInfo(target).absoluteFilePath());
}

void clearLeftovers(const QString &folder) {
    // An unknown folder is not the current one.
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        // What cannot be removed harms nothing: it is never read.
        if (TemporaryName::isLeftover(entry.fileName(), entry.lastModified().toMSecsSinceEpoch()))
            ::unlink(QFile::encodeName(entry.absoluteFilePath()).constData());
}

bool publish(const QString &temporary, const QString &target, Publish mode) {
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    if (mode == Publish::Replace) {
        if (std::rename(from.constData(), to.constData()) == 0) return true;
        ::unlink(from.constData());
        return false;
    }
    // Of several programs making the same file at once exactly one puts its copy in place.
    const bool placed = renameIfMissing(temporary, target);
    if (!placed) ::unlink(from.constData());
    return placed;
}

bool renameIfMissing(const QString &from, const QString &to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray name = QFile::encodeName(to);
    // A hard link fails when the name exists.
    if (::link(source.constData(), name.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    int error = errno;
    // A file system without hard links: a rename the kernel refuses over an existing name. Where it
    // has neither, the move fails rather than risk replacing a file another program put there.
    if (error != EEXIST) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0)
            return true;
        error = errno;
    }
    // A link left pointing at a removed file would keep the name empty for good. Were a file put in
    // its place meanwhile, it would be another copy of the same content.
    if (error == EEXIST && danglingLink(name)) {
        if (std::rename(source.constData(), name.constData()) == 0) return true;
        error = errno;
    }
    errno = error;
    return false;
}

}  // namespace platform::Paths
