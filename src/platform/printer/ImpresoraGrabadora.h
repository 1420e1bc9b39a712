#pragma once

#include "platform/printer/Impresora.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace platform::printer {

// The printer of the tests: keeps every document it is given, so that a test reads what was
// printed where, in which font, and which pages and jobs came out. Measures texts as the real
// printers do. Within a document's lote it holds each job until the lote is released, as the print
// server does.
class ImpresoraGrabadora : public Impresora {
public:
    struct Opciones {
        QString nombre = QStringLiteral("Grabadora");
        bool aceptaCopias = true;
        double altoHoja = 16838;  // A4
        double anchoHoja = 11906;
        // A preview: documents are held until terminar(), which answers `confirmaAlTerminar`.
        bool retieneHastaTerminar = false;
        bool confirmaAlTerminar = false;
        // Ending a document fails from this delivery on, counted from 1 (0: never): with the
        // printer error, as a printer out of paper does, or, `rechaza`, as a queue of the print
        // server that takes no job.
        int fallaDesde = 0;
        bool rechaza = false;
        // Sent within a document's lote (LoteDocumento), a job is held until the lote is released;
        // releasing fails from this held job on, counted from 1 (0: never), as a print server that
        // stops answering between two releases.
        int liberacionFallaDesde = 0;
    };

    // `registro`, when given, receives each document's lines as it is delivered (a held one, when
    // released), after a line naming the printer, and a line `cancelado "<name>"` for a held job
    // given up on; several printers may share one.
    ImpresoraGrabadora();
    explicit ImpresoraGrabadora(Opciones opciones, std::shared_ptr<QStringList> registro = nullptr);

    QString nombreDispositivo() const override { return m_opciones.nombre; }
    double altoHoja() const override { return m_opciones.altoHoja; }
    double anchoHoja() const override { return m_opciones.anchoHoja; }
    bool terminar() override;
    // A preview that confirms prints every document it held, on itself.
    ImpresionElegida impresionPendientes() const override;

    const std::vector<Documento> &documentos() const { return m_documentos; }
    // Every document delivered so far, as Documento::lineas() gives them.
    QStringList lineas() const;

protected:
    bool aceptaCopias(int) const override { return m_opciones.aceptaCopias; }
    Entrega entregar(Documento &&documento) override;

private:
    bool terminarConfirma() const;
    void imprimir(Documento documento);

    Opciones m_opciones;
    std::shared_ptr<QStringList> m_registro;
    std::vector<Documento> m_documentos;
    int m_entregas = 0;
    int m_liberaciones = 0;
};

}  // namespace platform::printer
