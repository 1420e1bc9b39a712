#pragma once

#include "support/OtraCuenta.h"

#include <sys/types.h>
#include <QString>

// Entries of the machine's account database that a test makes and takes back (it runs as root):
// clerks as a shop's administrator makes them, and the groups they share.
namespace testsupport {

class EntradaDeCuentas {
public:
    // An account with its own group of the same name, as useradd makes a person's; a group alone; a
    // group that lists root.
    enum Clase { CuentaConGrupoPropio, GrupoSolo, GrupoConRoot };
    EntradaDeCuentas(Clase clase, const QString &nombre);
    ~EntradaDeCuentas();
    EntradaDeCuentas(const EntradaDeCuentas &) = delete;
    EntradaDeCuentas &operator=(const EntradaDeCuentas &) = delete;

    bool hecha() const { return m_hecha; }
    const QString &nombre() const { return m_nombre; }
    uid_t uid() const;
    gid_t gid() const;

    // The account as a login begun now finds it, with its home at `casa`: its own group and every
    // group the database lists it in at this moment.
    Cuenta sesion(const QString &casa, uint umask = 022) const;

private:
    void quitar();

    Clase m_clase;
    QString m_nombre;
    bool m_hecha = false;
};

}  // namespace testsupport
