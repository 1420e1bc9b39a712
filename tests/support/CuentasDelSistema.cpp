/*
 * Makes and removes accounts and groups by running the system's own commands, and reads them back
 * from the account database. The constructor first removes whatever bears the name, so the name
 * must be one that only tests use; the destructor removes it again by the same routine. No id is
 * kept: each lookup asks the database anew.
 */
#include "support/CuentasDelSistema.h"

#include <grp.h>
#include <pwd.h>
#include <QProcess>
#include <vector>

namespace testsupport {

EntradaDeCuentas::EntradaDeCuentas(Clase clase, const QString &nombre) : m_clase(clase), m_nombre(nombre) {
    // What a test that crashed left behind under this name.
    quitar();
    switch (clase) {
        case CuentaConGrupoPropio:
            m_hecha = QProcess::execute("useradd", {"-M", "-U", "-s", "/usr/sbin/nologin", nombre}) == 0;
            break;
        case GrupoSolo:
            m_hecha = QProcess::execute("groupadd", {nombre}) == 0;
            break;
        case GrupoConRoot:
            m_hecha = QProcess::execute("groupadd", {"-U", "root", nombre}) == 0;
            break;
    }
}

EntradaDeCuentas::~EntradaDeCuentas() {
    quitar();
}

void EntradaDeCuentas::quitar() {
    const QByteArray nombre = m_nombre.toLocal8Bit();
    // The user goes first, as groupdel refuses a user's primary group. userdel may take that group
    // along, so it is looked up again afterwards.
    if (m_clase == CuentaConGrupoPropio && ::getpwnam(nombre.constData()))
        QProcess::execute("userdel", {m_nombre});
    if (::getgrnam(nombre.constData())) QProcess::execute("groupdel", {m_nombre});
}

uid_t EntradaDeCuentas::uid() const {
    const passwd *cuenta = ::getpwnam(m_nombre.toLocal8Bit().constData());
    return cuenta ? cuenta->pw_uid : uid_t(-1);
}

gid_t EntradaDeCuentas::gid() const {
    const group *grupo = ::getgrnam(m_nombre.toLocal8Bit().constData());
    return grupo ? grupo->gr_gid : gid_t(-1);
}

Cuenta EntradaDeCuentas::sesion(const QString &casa, uint umask) const {
    const QByteArray nombre = m_nombre.toLocal8Bit();
    const passwd *cuenta = ::getpwnam(nombre.constData());
    // A class that makes only a group has no account, so the result is an empty Cuenta.
    if (!cuenta) return {};
    Cuenta c{cuenta->pw_uid, cuenta->pw_gid, {}, umask, casa};
    int cuantos = 64;
    std::vector<gid_t> grupos(static_cast<size_t>(cuantos));
    // When 64 places are too few, the call fails but leaves the needed number in `cuantos`: with
    // 70 groups the vector grows to 70 and the second call fills it.
    if (::getgrouplist(nombre.constData(), c.gid, grupos.data(), &cuantos) < 0) {
        grupos.resize(static_cast<size_t>(cuantos));
        ::getgrouplist(nombre.constData(), c.gid, grupos.data(), &cuantos);
    }
    // The list includes the primary group, which `c.gid` already holds.
    for (int i = 0; i < cuantos; ++i)
        if (grupos[size_t(i)] != c.gid) c.grupos << uint(grupos[size_t(i)]);
    return c;
}

}  // namespace testsupport
