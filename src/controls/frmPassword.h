#pragma once

#include "session/cInifile.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// The prompt for the access code of a restricted area. It reports how the user left it and
// checks the typed code against the salted digest kept in Set.ini [Horarios] "Password". While
// the key holds nothing, the first code accepted becomes the access code. A value there that is
// no digest (damaged, edited by hand, or of another program) admits no code, says so when a code
// is accepted, and is never replaced from the prompt: only an administrator sets a new code.
class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    static constexpr std::int16_t NadaTodavia = 0, Acepto = 1, Cancelo = 3;

    QLabel *imgKeys;
    QLabel *lblPassword;
    QLineEdit *txtPassword;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

    std::int16_t KeyPressed() const { return m_keyPressed; }
    QString Password() const;
    void SetPassword(const QString &value);
    QString Title() const;
    void SetTitle(const QString &value);
    QString Label() const;
    // A text without a closing ":" gets one.
    void SetLabel(const QString &value);
    // True when the typed code is the stored access code.
    bool CodigoValido() const;
    // True when the key holds a value that is no digest: no code is admitted.
    bool ClaveDaniada() const;

    static inline const QString MensajeClaveDaniada =
        QStringLiteral("La clave guardada está dañada: consulte al administrador");

    void Aceptar();
    void Cancelar();
    // Each time the prompt comes up: an empty box with the focus.
    void Activar();

    // The entry of the access code.
    const cInifile &Ini() const { return m_ini; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void GuardarPrimerCodigo();

    cInifile m_ini;
    std::int16_t m_keyPressed = NadaTodavia;
};
