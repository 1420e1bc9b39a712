#pragma once

#include <QString>
#include <array>

namespace platform::printer {
struct Documento;
}

namespace platform::report {

// The older report control: a request of text lists and properties that PrintReport runs on the
// report engine, to a viewer (Destination 0), the current printer (1) or a PDF file at
// PrintFileName (2). The lists take the entry formats of the report window.
class CrystalReport {
public:
    static constexpr int kIndices = 101;
    using Lista = std::array<QString, kIndices>;

    Lista Formulas, DataFiles, SortFields, SectionFormat;
    QString SelectionFormula;
    QString ReportFileName;
    QString WindowTitle;
    int WindowTop = 0, WindowLeft = 0, WindowHeight = 0, WindowWidth = 0, WindowState = 0;
    int Destination = 0;
    QString PrintFileName;
    int PaperOrientation = 0, PaperSize = 0;

    // Runs the request. A report or data file that is missing, a formula the report refuses, a
    // failed print or file: the failure reaches the caller (VbError) and stays in LastErrorNumber
    // and LastErrorString. A print from the viewer that failed is told at once and the viewer
    // shown again: unless a later print from it went, it stays there without reaching the caller.
    // A print of some pages only is recorded there as well (PaginasNoElegidas): the report did not
    // reach paper whole.
    void PrintReport();

    long LastErrorNumber() const { return m_errorNumero; }
    const QString &LastErrorString() const { return m_errorTexto; }

private:
    void imprimir();
    bool imprimirDesdeVista(const printer::Documento &documento);

    long m_errorNumero = 0;
    QString m_errorTexto;
};

}  // namespace platform::report
