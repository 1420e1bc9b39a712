#include "platform/files/SharingAdvice.h"

#include "platform/files/Accounts.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

namespace platform::SharingAdvice {

namespace {

bool permissionRefused(int error) {
    return error == EACCES || error == EPERM;
}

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

// What this user needs to use the rights of `gid`.
QString membership(gid_t gid) {
    const QString grupo = Accounts::groupName(gid);
    if (Accounts::listedInGroup(gid))
        return QStringLiteral("# ") + Accounts::thisAccount() + QStringLiteral(" ya está en el grupo ") +
               grupo + QStringLiteral(": cierra la sesión y vuelve a entrar");
    return addToGroup(grupo, Accounts::thisAccount());
}

// Whether the folder's group cannot be the one its clerks share: an account's own (root's, a
// system account's, a clerk's: adding the others to it would give them that account's files
// elsewhere too), or, for a folder everyone writes, a group this clerk is not in that lists nobody.
bool needsOwnGroup(const struct stat &carpeta) {
    const gid_t grupo = carpeta.st_gid;
    if (!Accounts::ownGroupOwner(grupo).isEmpty()) return true;
    return WriteAccess::folderSharing(carpeta.st_mode) == WriteAccess::FolderSharing::Everyone &&
           !Accounts::inGroup(grupo) && !Accounts::listedInGroup(grupo) && !Accounts::hasListedMembers(grupo);
}

// The clerks who work in the folder, as far as it tells: the one whose own group it is, the owners
// of the folder and of the files in it (those in the way among them), and this user last.
QStringList clerks(const QString &folder, const struct stat &carpeta,
                   const std::vector<WriteAccess::Refusal> &refused) {
    QStringList cuentas;
    const auto sumar = [&](uid_t uid) {
        if (!Accounts::isPerson(uid)) return;
        const QString nombre = Accounts::accountName(uid);
        // The files of an account removed since belong to nobody usermod knows.
        if (nombre != QString::number(uid) && !cuentas.contains(nombre)) cuentas << nombre;
    };
    if (const QString dueno = Accounts::privateGroupOwner(carpeta.st_gid); !dueno.isEmpty()) cuentas << dueno;
    sumar(carpeta.st_uid);
    for (const WriteAccess::Refusal &refusal : refused) {
        struct stat info {};
        if (::stat(QFile::encodeName(refusal.path).constData(), &info) == 0) sumar(info.st_uid);
    }
    for (const QFileInfo &archivo : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        sumar(archivo.ownerId());
    const QString yo = Accounts::thisAccount();
    cuentas.removeAll(yo);
    return cuentas << yo;
}

QStringList sharedGroupCommands(const QString &folder, const QStringList &cuentas) {
    QStringList commands{QStringLiteral("sudo groupadd -f ") + kSharedGroup};
    for (const QString &cuenta : cuentas) commands << addToGroup(kSharedGroup, cuenta);
    // The folder names only the clerks who left a file there: one who has none yet must join too,
    // or the group's folder shuts that clerk out.
    commands << QStringLiteral(
                    "# y lo mismo con cada otro usuario que trabaje en la carpeta: sudo usermod -aG ") +
                    kSharedGroup + QStringLiteral(" USUARIO");
    commands << QStringLiteral("sudo chgrp -R ") + kSharedGroup + QLatin1Char(' ') + quoted(folder)
             << QStringLiteral("sudo chmod -R g+rw ") + quoted(folder)
             << QStringLiteral("sudo chmod g+rwxs ") + quoted(folder);
    return commands;
}

}  // namespace

QStringList commands(const std::vector<WriteAccess::Refusal> &refused, const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0) return {};
    if (std::none_of(refused.begin(), refused.end(),
                     [](const WriteAccess::Refusal &r) { return permissionRefused(r.error); }))
        return {};
    if (needsOwnGroup(carpeta)) return sharedGroupCommands(folder, clerks(folder, carpeta, refused));
    const QString grupo = Accounts::groupName(carpeta.st_gid);
    QStringList commands;
    bool carpetaNegada = false;
    for (const WriteAccess::Refusal &refusal : refused) {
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
        if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
            commands << QStringLiteral("sudo chmod g+rw ") + quoted(refusal.path);
    }
    constexpr mode_t kCompartida = S_ISGID | S_IRWXG;
    if (carpetaNegada && (carpeta.st_mode & kCompartida) != kCompartida)
        commands << QStringLiteral("sudo chmod g+rwxs ") + quoted(folder);
    else if (!carpetaNegada && !(carpeta.st_mode & S_ISGID) &&
             WriteAccess::folderSharing(carpeta.st_mode) != WriteAccess::FolderSharing::None)
        commands << QStringLiteral("sudo chmod g+s ") + quoted(folder);
    if (!Accounts::inGroup(carpeta.st_gid)) commands << membership(carpeta.st_gid);
    return commands;
}

Sharing sharing(const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0) return {};
    const WriteAccess::FolderSharing quienes = WriteAccess::folderSharing(carpeta.st_mode);
    if (quienes == WriteAccess::FolderSharing::None) return {};
    const QString grupo = Accounts::groupName(carpeta.st_gid);
    const bool todos = quienes == WriteAccess::FolderSharing::Everyone;
    if (needsOwnGroup(carpeta)) {
        if (!todos || Accounts::inGroup(carpeta.st_gid)) return {};
        return {Lack::SharedGroup, grupo, sharedGroupCommands(folder, clerks(folder, carpeta, {}))};
    }
    const QString setgid = QStringLiteral("sudo chmod g+s ") + quoted(folder);
    if (!Accounts::inGroup(carpeta.st_gid)) {
        if (!todos) return {};
        QStringList commands;
        if (!(carpeta.st_mode & S_ISGID)) commands << setgid;
        return {Lack::Membership, grupo, commands << membership(carpeta.st_gid)};
    }
    if (carpeta.st_mode & S_ISGID) return {};
    return {Lack::Setgid, grupo, {setgid}};
}

FolderGroup folderGroup(const QString &folder) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(folder).constData(), &carpeta) != 0) return {};
    FolderGroup grupo{Accounts::groupName(carpeta.st_gid), QString()};
    if (const QString dueno = Accounts::ownGroupOwner(carpeta.st_gid); !dueno.isEmpty())
        grupo.unfit = QStringLiteral("es el grupo propio de la cuenta ") + dueno;
    else if (needsOwnGroup(carpeta))
        grupo.unfit = QStringLiteral("no está en él ningún usuario");
    return grupo;
}

QStringList passThrough(const QString &folder) {
    return {QStringLiteral("sudo chmod o+x ") + quoted(folder)};
}

}  // namespace platform::SharingAdvice
