#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

// The register of named database updates, in the table UpdateDatabase of the family database.
class clsUpdateDatabase {
public:
    // Creates the table when it is missing and opens the register.
    clsUpdateDatabase();
    ~clsUpdateDatabase();
    clsUpdateDatabase(const clsUpdateDatabase &) = delete;
    clsUpdateDatabase &operator=(const clsUpdateDatabase &) = delete;

    // True when an entry of that name exists and its state is true.
    bool IsUpdate(const QString &UpdateName);
    // The new entry's number; 0 when the name is registered already or the addition failed.
    int AddUpdate(const QString &UpdateName, bool UpdateState);

private:
    bool Buscar(const QString &UpdateName);

    std::unique_ptr<platform::db::Recordset> m_registro;
};
