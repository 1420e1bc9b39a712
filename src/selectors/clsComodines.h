#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::db {
class Recordset;
}

// The additional fields: their definitions per owner-table tag and company (Comodines) and their
// values per owner row (ComodinesValores), written only through this class. Set Table (or pass
// OpenTable) and call OpenClass with the company before the members that need the definition set.
//
// Values per tag: "CLIENTES" IdCampo = IdCliente, IdCampo2 0; "PRODUCTOS" IdCampo = IdProducto;
// "COMPROBANTES" IdCampo = NroInterno, IdCampo2 1 in Facturas, 0 in Presupuestos;
// "COMPROBANTES_ITEMS" IdCampo = the line's ID, IdCampo2 0 Presupuestos_Articulos,
// 3 ServicioTecnico_Articulos, 1 any other lines table.
class clsComodines {
public:
    clsComodines();
    ~clsComodines();
    clsComodines(const clsComodines &) = delete;
    clsComodines &operator=(const clsComodines &) = delete;

    // Opens the definitions of the tag and company, by their order; without them on a failure.
    void OpenClass(std::int32_t Empresa, const QString &OpenTable = QString());
    void CloseClass();
    // The owner-table tag, kept in capitals.
    void SetTable(const QString &value) { m_table = value.toUpper(); }
    QString Table() const { return m_table; }

    // The open definitions in parallel zero-based lists; 0, or the error number with the rows
    // read until the failure.
    long GetComodines(std::vector<std::int32_t> &IdArray, QStringList &NameArray, std::int32_t &Count,
                      QStringList &ObligatorioArray, QStringList &SoloLectura);
    // A new definition of the open tag: its id, or -1 (empty name, a name taken, no open set, or a
    // write that kept failing). It stays last in the open set until the set is read again.
    std::int32_t ComodinAdd(const QString &ComodinName, std::int16_t Empresa);
    // Whether the tag and company have a field of that name, compared trimmed and in capitals.
    bool ComodinExist(const QString &ComodinName, std::int32_t Empresa);
    // The field's name typed by the user; empty when cancelled.
    QString ShowAddDialog();
    // The field and its values of the current company, in one transaction.
    void ComodinDelete(std::int32_t idComodin);
    // The values of the lines of one voucher of "Facturas", "Presupuestos" or "ServicioTecnico".
    void ComodinXItemsDelete(std::int32_t NroInterno, const QString &Tabla);
    // The new name typed for a field, starting from `ComodinName` or the field's stored name.
    QString ShowEditDialog(std::int32_t idComodin, const QString &ComodinName);
    // Renames a field unless another field (or itself) of the tag and company has the name.
    void ComodinEdit(std::int32_t idComodin, const QString &ComodinName, std::int32_t Empresa);

    // The values of one owner row of the open tag, by their fields' order; 0 or the error number.
    long GetComodinesValores(std::int32_t Empresa, std::vector<std::int32_t> &IdArray,
                             QStringList &ValueArray, std::int32_t &Count, std::int32_t IdCampo,
                             std::int32_t IdCampo2);
    // Stores the value (its first 200 characters) of the field for the owner row; an empty value
    // changes nothing. Always 0.
    std::int32_t ComodinValue(const QString &NewValue, std::int32_t idComodin, std::int32_t IdCampo,
                              std::int32_t IdCampo2);
    // Deletes one value and logs it (whether or not the delete ran); true when it ran.
    bool ComodinValueDelete(std::int32_t idComodin, std::int32_t IdCampo, std::int32_t IdCampo2);
    // The stored value of a field of the current company for the owner row, or empty.
    QString GetComodinValue(std::int32_t idComodin, std::int32_t IdCampo, std::int32_t IdCampo2);

    // The field of the tag and current company with that name: its id, or 0 when there is none.
    std::int32_t GetIdComodinByaName(const QString &ComodinName);
    QString GetComodinName(std::int32_t idComodin);
    bool GetComodinEsObligatorio(std::int32_t idComodin);

    // The administration window "Campos Adicionales" over this instance and its tag, modal; the
    // instance stays usable afterwards.
    void ShowAdministrationTool();

    // The longest value stored.
    static constexpr int LargoValor = 200;

private:
    bool ConDefiniciones() const;
    void ReleerDefiniciones();

    QString m_table;
    std::unique_ptr<platform::db::Recordset> m_set;
};
