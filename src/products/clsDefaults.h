#pragma once

#include <QString>
#include <memory>

namespace platform::db {
class Recordset;
}

// Default values kept per owner tag (Tabla), company and branch in Defaults: one read and one
// update for the current company and branch, and the seeding of a new field everywhere.
class clsDefaults {
public:
    clsDefaults();
    ~clsDefaults();

    // The owner tag of every operation; empty until set.
    void Tabla(const QString &valor) { m_tabla = valor; }

    // The value of the field for the current company and branch, and its remark into Obs; an
    // empty text (Obs untouched) when there is none. A failing read reaches the caller.
    QString GetValorDefault(const QString &NombreCampo, QString &Obs);
    // Updates the existing row only; true when the statement ran (also when no row matched).
    bool SetValorDefault(const QString &NombreCampo, const QString &Valor);
    // Gives the field its value in every branch of every company that lacks it; rows that exist
    // keep theirs. False when an insert failed (reported by the statement layer); a failing read
    // reaches the caller.
    bool AddCampoDefault(const QString &NombreCampo, const QString &ValorDefault, const QString &Obs);

private:
    QString condicion(long empresa, long sucursal, const QString &campo) const;

    QString m_tabla;
    std::unique_ptr<platform::db::Recordset> m_rs;
};
