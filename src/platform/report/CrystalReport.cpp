#include "platform/report/CrystalReport.h"

#include "platform/dialogs/DialogService.h"
#include "platform/printer/ImprimirConDialogo.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/PintorDocumento.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/printer/ServidorCups.h"
#include "platform/report/EntradasInforme.h"
#include "platform/report/ExportarInforme.h"
#include "platform/report/FuenteDatos.h"
#include "platform/report/Informe.h"
#include "platform/report/ResultadoInforme.h"
#include "platform/runtime/ErrorState.h"

namespace platform::report {

void CrystalReport::PrintReport() {
    m_errorNumero = 0;
    m_errorTexto.clear();
    try {
        imprimir();
    } catch (const VbError &e) {
        m_errorNumero = e.number();
        m_errorTexto = e.description();
        ErrorState::set(e);
        throw;
    }
}

void CrystalReport::imprimir() {
    auto informe = Informe::Abrir(ReportFileName);
    if (!DataFiles[0].trimmed().isEmpty())
        informe->setDatos(LeerTabla(DataFiles[0], informe->diseno().tabla));
    if (!WindowTitle.isEmpty()) informe->setTitulo(WindowTitle);
    // Unlike the window, the control answers for every entry: a refused one stops the request.
    for (const QString &entrada : Formulas) {
        ErrorState::clear();
        AplicarFormula(*informe, entrada);
        if (ErrorState::isSet()) throw VbError(ErrorState::number(), ErrorState::description());
    }
    for (const QString &entrada : SortFields) AplicarOrden(*informe, entrada);
    for (const QString &entrada : SectionFormat) AplicarSeccion(*informe, entrada);
    ErrorState::clear();
    informe->setSeleccion(SelectionFormula);
    informe->setOrientacion(PaperOrientation);
    informe->setTamanoPapel(PaperSize);
    const ResultadoInforme resultado = Renderizar(*informe);
    switch (Destination) {
        case 1: {
            printer::ServicioImpresoras &servicio = printer::Impresoras();
            auto impresora = servicio.abrir(servicio.predeterminada());
            if (!impresora) throw VbError(482, QStringLiteral("Error de impresora"));
            // The cancels the server refused are told as the print ends, whether it went or not.
            try {
                Imprimir(resultado.documento, *impresora);
                impresora->terminar();
            } catch (const VbError &) {
                printer::DecirCancelacionesRechazadas();
                throw;
            }
            printer::DecirCancelacionesRechazadas();
            return;
        }
        case 2:
            Exportar(resultado, FormatoExportacion::Pdf, PrintFileName);
            return;
        default: {
            const printer::Documento &documento = resultado.documento;
            Dialogs().printPreview(
                informe->titulo(), QString(),
                [&documento](QPagedPaintDevice &dispositivo) {
                    printer::PintorDocumento pintor(dispositivo);
                    pintor.pintar(documento);
                    pintor.terminar();
                },
                [&] { return imprimirDesdeVista(documento); });
        }
    }
}

// The print of the viewer is the user's own: a printer that took nothing is told at once, over the
// viewer, which comes back for another printer; the request itself went well. Unless a later print
// went, the failure stays in LastErrorNumber and LastErrorString.
bool CrystalReport::imprimirDesdeVista(const printer::Documento &documento) {
    try {
        const printer::ResultadoDocumento resultado = printer::ImprimirDocumento(documento.nombre, documento);
        if (resultado == printer::ResultadoDocumento::Entero) {
            m_errorNumero = 0;
            m_errorTexto.clear();
        } else if (resultado == printer::ResultadoDocumento::EnParte) {
            // Some of its pages only: the report did not reach paper whole, as a print that failed.
            m_errorNumero = printer::ServidorCups::kErrorImpresora;
            m_errorTexto = printer::PaginasNoElegidas(documento.nombre);
        }
        return resultado != printer::ResultadoDocumento::Cancelado;
    } catch (const VbError &e) {
        m_errorNumero = e.number();
        m_errorTexto = e.description();
        Dialogs().messageBox(e.description(), MsgStyle::Exclamation, QString());
        printer::DecirCancelacionesRechazadas();
        return false;
    }
}

}  // namespace platform::report
