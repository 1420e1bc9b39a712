#pragma once

#include "platform/report/Informe.h"

#include <QDialog>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace platform::report {
class VisorInforme;
}

// The report window: a caller fills the request (entries named after the older report control's
// properties, plus a few switches) and calls PrintReport, which runs the report file on the
// report engine over one table of a database file, then prints it, exports it to PDF or shows it
// here, modally, with printing, export, mail and colouring at hand. One shared window, created on
// first use; closing it drops it, so the next request starts from a fresh one.
class CR10 : public QDialog {
    Q_OBJECT
public:
    static CR10 &Instancia();
    static bool Existe();
    static void Destruir();  // tests only
    ~CR10() override;

    // The request entries.
    QString WindowTitle = QStringLiteral("WindowTitle");
    std::array<QString, 1> DataFiles{QStringLiteral("Datafiles(0)")};
    std::array<QString, 51> Formulas;
    std::array<QString, 5> SortFields;
    std::array<QString, 31> SectionFormat;
    QString SelectionFormula = QStringLiteral("SelectionFormula");

    // Properties.
    QString ReportFileName;
    void setReportFileName(const QString &strFile) { ReportFileName = strFile; }
    void setTableName(const QString &nombre) { m_tableName = nombre; }
    const QString &TableName() const { return m_tableName; }
    int WindowTop = 0, WindowLeft = 0, WindowHeight = 0, WindowWidth = 0;
    // The state the viewer opens in, as the older control numbers it: 0 normal, 1 minimised,
    // 2 maximised.
    int WindowState = 0;
    void setPaperOrientation(short Orientation) { m_paperOrientation = Orientation; }
    int PaperOrientation() const { return m_paperOrientation; }
    void setPaperSize(int tamano) { m_paperSize = tamano; }
    int PaperSize() const { return m_paperSize; }
    bool ImprimirDirectoSinPreview = false;
    bool NoMostrarPreview = false;
    bool ExportarPDFDirecto = false;
    QString ArchivoPDFAExportar;
    void setMailxDefaulr(const QString &Direccion) { m_mailxDefaulr = Direccion; }
    const QString &MailxDefaulr() const { return m_mailxDefaulr; }
    bool Colorear = true;
    long LastErrorNumber() const;
    QString LastErrorString() const;

    short PrintReport();
    void Init();
    // Why the last print from the window (its "Imprimir") failed, told already, or left pages out
    // (the report did not reach paper whole); empty when it printed whole, or nothing was tried,
    // since PrintReport.
    const QString &FallaImpresion() const { return m_fallaImpresion; }

    // Export (the menu, mail and direct PDF all come here): true when the file was written; a
    // failure has shown its one message and is cleared.
    bool Exportar(int Tipo, const QString &ArchivoEnExportarRPT, QString &FullPath,
                  const QString &CharFieldDelimeter);
    QString CarpetaAutoguardado() const;
    QString SeleccionarArchivoExportar(const QString &filtro, const QString &nombre);
    void ExportReportToPDF(platform::report::Informe &ReportObject, const QString &FileName,
                           const QString &ReportTitle);

    // Colours.
    void LeerColores();
    void GuardarColores();
    void AplicarColores();
    void CargarEstilos();
    // The colour of a swatch as the settings store it.
    long ColorMuestra(int indice) const { return m_colores[std::size_t(indice)]; }
    void setColorMuestra(int indice, long color);

    // Controls.
    platform::report::VisorInforme *CRViewer1;
    QPushButton *cmdPrint, *cmdTree, *cmdClose, *cmdPlus, *cmdPlusXXX;
    QLabel *lblRegistros;
    QGroupBox *frOrientacion;
    QLabel *Label2, *Label1;
    std::array<QRadioButton *, 2> optOrien;
    QCheckBox *chkColorear;
    std::array<QLabel *, 3> Label4;
    QComboBox *cboStyle;
    QPushButton *cmdAplicarOrien;
    QGroupBox *frOrden;
    QComboBox *cboCampos;
    std::array<QRadioButton *, 2> optOrden;
    QPushButton *cmdOrdenar;
    QMenuBar *barraMenu;
    QMenu *mnuExportar;
    QAction *mnuExportarExcel, *mnuExportarExcel97, *mnuExportarWord, *mnuExportarPDF, *mnuExportarTXT,
        *mnuOpcionesExportar;
    QMenu *mnuEnviarMail;
    QAction *mnuMailExcel, *mnuMailWord, *mnuMailPDF, *mnuMailTXT;

    // Handlers.
    void cmdPrint_Click();
    void cmdTree_Click();
    void cmdAplicarOrien_Click();
    void cmdClose_Click();
    void Label4_Click(int indice);
    void ExportarMenu_Click(QAction *entrada);
    void Mail_Click(QAction *entrada);
    void mnuOpcionesExportar_Click();

    // The open report, for the window's own operations and for tests.
    platform::report::Informe *Reporte() const { return m_Report.get(); }

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    CR10();
    void crearControles();
    void crearMenus();
    void Form_Load();
    void aplicarPermisos();
    void mostrarOrientacion();
    void verInforme();
    void liberar();
    bool abrirInforme();
    void aplicarEntradas();
    void imprimirDirecto();
    void mostrarMuestra(int indice);
    // "Colorear" as the settings keep it: 0 unticked, 1 ticked, 2 greyed.
    int EstadoColorear() const;

    QString m_tableName;
    int m_paperOrientation = 0;
    int m_paperSize = 0;
    QString m_mailxDefaulr;
    std::array<long, 3> m_colores{};
    std::unique_ptr<platform::report::Informe> m_Report;
    long m_registros = 0;
    QString m_fallaImpresion;
};
