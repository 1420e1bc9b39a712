#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class clsComodines;

// "Campos Adicionales": lists, adds, renames and deletes the additional fields of one owner-table
// tag, entirely through the clsComodines that opens it (its definition set open). One option per
// field, on a panel the bar scrolls 630 twips a step; after every fill the first field is chosen.
class frmComodines : public QDialog {
    Q_OBJECT
public:
    explicit frmComodines(QWidget *parent = nullptr);

    QLabel *lblTabla;
    QLineEdit *txtTabla;
    QGroupBox *Frame1;
    QWidget *picContainer;
    QWidget *picComodines;
    std::vector<QRadioButton *> optComodin;
    QScrollBar *VScroll;
    std::array<QPushButton *, 4> cmdActions;

    QString Table() const;
    void SetTable(const QString &value);
    clsComodines *Class() const { return m_class; }
    // Not owned; fills the list at once when given one.
    void SetClass(clsComodines *value);

    void CargarComodines();
    // The index of the first visible option that is chosen; -1 when none.
    int ComodinSeleccionado() const;
    // The id an option keeps; the name it shows.
    static std::int32_t IdDe(const QRadioButton *opcion);
    static QString NombreDe(const QRadioButton *opcion);

    // The buttons: 0 add, 1 delete (after "¿ Confirma ?"), 2 rename, 3 close.
    void cmdActions_Click(int Index);
    // Moves the panel to the bar's step.
    void VScroll_Change();

private:
    QRadioButton *Opcion(int indice);
    clsComodines *m_class = nullptr;
};
