#pragma once

#include "selectors/MarcoBusqueda.h"

class QLabel;

// The usual supplier of products, picked by its number among the company's suppliers: the box,
// its find button and the supplier's name, whose tag keeps the supplier's id. Validated checks
// that one was found; GetSQL and GetFromSQL give the pieces of a product query that restrict it to
// the products whose calculation supplier it is.
class ProveedorHabitual : public MarcoBusqueda {
    Q_OBJECT
public:
    explicit ProveedorHabitual(QWidget *parent = nullptr);

    QLabel *Label1;
    InputBox *ibxProveedor;
    QToolButton *cmdFind;
    QLabel *lblProveedor;

    void SetBarato(bool value) { m_barato = value; }
    bool Barato() const { return m_barato; }
    QString Label() const;
    void SetLabel(const QString &value);
    QString lProveedor() const;
    QString Text() const;
    void SetText(const QString &value);
    // The chosen supplier's id as decimal text: empty before a validation, "-1" when none.
    QString Tag() const { return m_tag; }

    void UserControl_Resize();
    void InitControl();
    // True with a supplier found; otherwise says why ("Ingrese un Proveedor", "Proveedor no
    // Encontrado", or the database's message when the lookup could not run) and gives false.
    bool Validated();
    // " AND " + the combination prefix + "ProveedorCalculo = " + the supplier's id; both prefixes
    // come back ending with a point.
    QString GetSQL(QString &ProductosPrefix, QString &ProductoCombPrefix) const;
    // "ProductosProveedores", followed by the prefix as its alias unless it is that very name.
    QString GetFromSQL(QString &ProveedoresPrefix) const;

    // Runs the lookup of the typed number: the name and the id come from the same row.
    void ibxProveedor_OnValidated();

    // Only "BackColor", the button face when not stored.
    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

protected:
    void PintarPartes(const QColor &color) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void AjustarAncho(int margenTwips);

    bool m_barato = false;
    bool m_ajustando = false;
    QString m_tag;
    QString m_falla;  // why the last lookup could not run; empty when it ran
};
