#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

class QComboBox;
class QGroupBox;

// The voucher-state chooser over EstadoDeComprobantes: one state, or none (the first item). With
// a user, the states the user's row bars (Usuarios.EstadosComprobantes) are left out under
// "{Seleccionar}"; a session without a user is offered every state under "(TODOS)".
class EstadosComprobante : public QWidget {
    Q_OBJECT
public:
    explicit EstadosComprobante(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QComboBox *cboEstados;

    // The text of the selected item; empty when nothing is selected.
    QString TextoSeleccionado() const;
    // The condition on the chosen state: " AND 1=1 " for none; else " AND " + prefix + field + " = "
    // + the id. A prefix that is not blank comes back trimmed and followed by ".".
    QString GetSQL(QString &strPrefijoTabla, const QString &strNombreCampo) const;
    // 0 for no state (the first item, or nothing selected); else the chosen state's id.
    std::int32_t idEstado() const;
    // 0 selects the first item; an id that no item carries selects no state either.
    void SetidEstado(std::int32_t value);
    void SetBackColor(const QColor &value);
    // Selects that position; one outside the list is error 380 and changes nothing.
    void SetcboIndex(int value);
    // Empties and fills the list again, the first item selected.
    void Initialize();

    // The states barred by a user's EstadosComprobantes text: ";2;;5;" bars 2 and 5.
    static QStringList EstadosExcluidos(const QString &estadosComprobantes);

private:
    void LlenarGeneral();
    void LlenarDeUsuario(std::int32_t idUsuario);
};
