#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// Shows an HTML report file, prints it and keeps a copy of it under a name the user types, in the
// folder Historico of the program folder.
class frmHTML : public QDialog {
    Q_OBJECT
public:
    explicit frmHTML(QWidget *parent = nullptr);

    QTextBrowser *wbrHTML;
    QPushButton *cmdPrint;
    QPushButton *cmdSave;

    // Shows the file maximised and modally; returns when the user closes the window.
    void ShowHTMLReport(const QString &ruta);
    // Loads the file without showing the window.
    void Cargar(const QString &ruta);

    void cmdPrint_Click();
    void cmdSave_Click();

    // The name the copy is saved under, from what the user typed; empty for no copy.
    static QString NombreCopia(const QString &respuesta);

private:
    QString m_ruta;
};
