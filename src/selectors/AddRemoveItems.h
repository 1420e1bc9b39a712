#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QToolButton;
class QTreeWidget;

// Edits a many-to-many relation on screen: lists the master rows the relation table links to one
// owner, adds rows chosen in the lookup dialog and removes rows after a question. It never writes:
// the host saves the relation from FillArray. Hosts name IdField as the first of FieldsNames.
class AddRemoveItems : public QWidget {
    Q_OBJECT
public:
    explicit AddRemoveItems(QWidget *parent = nullptr);

    std::array<QToolButton *, 2> cmdImpuestosInternos;  // 0 add, 1 remove
    QTreeWidget *lvwList;

    void SetTable(const QString &value) { m_table = value; }
    void SetFieldsNames(const QString &value) { m_fieldsNames = value; }
    void SetFieldsWidths(const QString &value) { m_fieldsWidths = value; }
    void SetOrder(const QString &value) { m_order = value; }
    void SetWhere(const QString &value) { m_where = value; }
    void SetIdField(const QString &value) { m_idField = value; }
    void SetFindField(const QString &value) { m_findField = value; }
    void SetTableRelation(const QString &value) { m_tableRelation = value; }
    void SetTableRelationIdField(const QString &value) { m_tableRelationIdField = value; }
    void SetTableRelationIdValue(const QVariant &value) { m_tableRelationIdValue = value; }

    // One column header per name of FieldsNames, with its width; the list is emptied. Fewer widths
    // than names is error 9.
    void OpenDB();
    // The rows of the list, each its column texts in order; none for an empty list.
    std::vector<QStringList> FillArray() const;
    std::int32_t RowCount() const;
    std::int32_t ColumnCount() const;
    // The master rows related to the owner, in the order read. A name that cannot be written into
    // SQL (it holds "]") shows nothing.
    void ShowRows();
    void Clear();

    // The buttons' reactions, called by their clicks and callable by code.
    void Agregar();
    void Quitar();

    // The statements the control runs, or nothing when a name cannot be written.
    std::optional<QString> SentenciaRelacionados() const;
    std::optional<QString> SentenciaBusqueda() const;
    std::optional<QString> SentenciaFila(const QString &id) const;

private:
    // The names of FieldsNames, trimmed.
    QStringList Columnas() const;
    std::optional<QString> ListaColumnas() const;
    // Adds a row unless its id is listed; the row's texts come from `valores` in column order.
    void AgregarFila(const QString &id, const QStringList &valores);

    QString m_table, m_fieldsNames, m_fieldsWidths, m_order, m_where, m_idField, m_findField;
    QString m_tableRelation, m_tableRelationIdField;
    QVariant m_tableRelationIdValue;
};
