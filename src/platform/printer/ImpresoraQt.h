#pragma once

#include "platform/printer/Impresora.h"

#include <QBuffer>
#include <memory>
#include <vector>

class QPdfWriter;

namespace platform::printer {

class PintorDocumento;

// The printers the program draws with Qt: a queue of the print server by its name, where every
// document is the PDF the program writes, sent as one job that the server must take; a PDF file, where the
// documents follow one another and the file is written when the printer is finished; a folder of PDF files,
// where every document becomes its own file, named by the document, as soon as it ends; and the preview,
// which shows the documents when the printer is finished and lets the user print them.
class ImpresoraQt : public Impresora {
public:
    static std::unique_ptr<ImpresoraQt> Dispositivo(const QString &nombre);
    static std::unique_ptr<ImpresoraQt> ArchivoPdf(const QString &ruta);
    static std::unique_ptr<ImpresoraQt> VistaPrevia(const QString &titulo);
    // Each document is written to "<archivo>.pdf" in the folder (made when missing), whole or not
    // at all; a file that cannot be written is error 75 naming it and the reason.
    static std::unique_ptr<ImpresoraQt> CarpetaPdf(const QString &carpeta);
    ~ImpresoraQt() override;

    QString nombreDispositivo() const override { return m_nombre; }
    double altoHoja() const override { return m_alto; }
    double anchoHoja() const override { return m_ancho; }
    bool terminar() override;
    ImpresionElegida impresionPendientes() const override { return m_impresion; }

protected:
    bool aceptaCopias(int copias) const override;
    Entrega entregar(Documento &&documento) override;

private:
    void escribirArchivo(const Documento &documento);

    enum class Destino { Dispositivo, Pdf, CarpetaPdf, VistaPrevia };
    ImpresoraQt(Destino destino, const QString &nombre);

    Destino m_destino;
    QString m_nombre;  // device name, file path, folder or preview title
    double m_alto = 0, m_ancho = 0;
    bool m_copiasPropias = false;
    // PDF: the pages painted so far, in memory until the file is written whole.
    QBuffer m_bytes;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<PintorDocumento> m_pintorPdf;
    // Preview: the documents to show.
    std::vector<Documento> m_retenidos;
    ImpresionElegida m_impresion;
};

}  // namespace platform::printer
