/*
 * Turns user and group ids into names and tells who belongs to a group, from the system's account
 * databases and the process's own credentials. The lookups return storage that a later lookup may
 * overwrite, so names are copied into Qt strings before they leave.
 */
#include "platform/files/Accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <vector>

namespace platform::Accounts {

namespace {

constexpr uid_t kUidMinimo = 1000;
constexpr uid_t kNadie = 65534;

// The first uid useradd gives a person, as the machine sets it.
uid_t firstPersonUid() {
    // Read once per process; a later change to the file is not noticed.
    static const uid_t minimo = [] {
        QFile defs(QStringLiteral("/etc/login.defs"));
        if (!defs.open(QIODevice::ReadOnly)) return kUidMinimo;
        // Anchored at the line start, so a commented line or SYS_UID_MIN does not match.
        static const QRegularExpression linea(QStringLiteral("^\\s*UID_MIN\\s+(\\d+)"));
        for (const QByteArray &texto : defs.readAll().split('\n')) {
            const QRegularExpressionMatch m = linea.match(QString::fromLatin1(texto));
            if (m.hasMatch()) return uid_t(m.captured(1).toUInt());
        }
        return kUidMinimo;
    }();
    return minimo;
}

}  // namespace

QString accountName(uid_t uid) {
    const passwd *cuenta = ::getpwuid(uid);
    return cuenta ? QString::fromLocal8Bit(cuenta->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid) {
    const group *grupo = ::getgrgid(gid);
    return grupo ? QString::fromLocal8Bit(grupo->gr_name) : QString::number(gid);
}

QString thisAccount() {
    return accountName(::geteuid());
}

bool inGroup(gid_t gid) {
    // Tested apart because getgroups need not include the effective group.
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    // Bounded by what the second call returned: a failure gives -1 and no turn of the loop.
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == gid) return true;
    return false;
}

// Asks the databases, not the running process: an account added to a group after login is listed
// here while inGroup still says false.
bool listedInGroup(gid_t gid) {
    const passwd *cuenta = ::getpwuid(::geteuid());
    if (!cuenta) return false;
    // The primary group is set in the account's entry and is often absent from the group's member
    // list.
    if (cuenta->pw_gid == gid) return true;
    const group *grupo = ::getgrgid(gid);
    if (!grupo) return false;
    for (char **miembro = grupo->gr_mem; *miembro; ++miembro)
        if (std::strcmp(*miembro, cuenta->pw_name) == 0) return true;
    return false;
}

bool hasListedMembers(gid_t gid) {
    const group *grupo = ::getgrgid(gid);
    if (!grupo) return false;
    // A member named like the group does not count: "caja" listing only caja gives false, listing
    // caja and another gives true.
    for (char **miembro = grupo->gr_mem; *miembro; ++miembro)
        if (std::strcmp(*miembro, grupo->gr_name) != 0) return true;
    return false;
}

bool isPerson(uid_t uid) {
    // kNadie is above the usual minimum, so the range test alone would take it for a person.
    return uid >= firstPersonUid() && uid != kNadie;
}

namespace {

// The owner is the account named like the group, provided the group lists nobody else and is that
// account's primary group; otherwise null.
const passwd *ownerOfOwnGroup(gid_t gid) {
    const group *grupo = ::getgrgid(gid);
    if (!grupo) return nullptr;
    const QByteArray nombre(grupo->gr_name);
    for (char **miembro = grupo->gr_mem; *miembro; ++miembro)
        if (nombre != *miembro) return nullptr;
    const passwd *cuenta = ::getpwnam(nombre.constData());
    return cuenta && cuenta->pw_gid == gid ? cuenta : nullptr;
}

}  // namespace

QString ownGroupOwner(gid_t gid) {
    const passwd *cuenta = ownerOfOwnGroup(gid);
    return cuenta ? QString::fromLocal8Bit(cuenta->pw_name) : QString();
}

// Narrower than ownGroupOwner: a service account with its own group gives an empty name here.
QString privateGroupOwner(gid_t gid) {
    const passwd *cuenta = ownerOfOwnGroup(gid);
    return cuenta && isPerson(cuenta->pw_uid) ? QString::fromLocal8Bit(cuenta->pw_name) : QString();
}

}  // namespace platform::Accounts
