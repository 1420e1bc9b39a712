#pragma once

#include <QMainWindow>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QStatusBar;

// The main window: one instance for the whole run, created on first use and hidden until shown.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static frmMain &Instancia();
    static bool Existe();
    static void Destruir();  // tests only

    // Fills the window from the database and the configuration; a second run leaves it as one
    // complete run would. Failures reach the caller.
    void Form_Load();
    // One message per company whose letter options are not all set; true when none was shown.
    bool VerificarParametros();
    // Writes the text of a status-bar panel, counted from 1.
    void SetPanelText(int panel, const QString &texto);
    QString PanelText(int panel) const;

    QComboBox *cboDirecciones = nullptr;
    QCheckBox *chkAfectaStock = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *imgOkM = nullptr;
    QLabel *imgOK = nullptr;
    QStatusBar *StatusBar1 = nullptr;

private:
    frmMain();
    void agregarAlTitulo(QCheckBox *check, const QString &texto);

    QList<QLabel *> m_paneles;
};
