#pragma once

#include "platform/printer/Impresora.h"

#include <QStringList>
#include <memory>

namespace platform::printer {

// The printer that writes every document to a PDF file of its own in the folder of PDF files; it
// stands among the installed printers, so it can be chosen for a letter like any of them.
inline const QString kImpresoraPdf = QStringLiteral("PDF");
inline const QString kVistaPrevia = QStringLiteral("Vista Previa");

// A queue of the print server is listed by its name, unless the name is one of the program's own
// printers ("PDF", "Vista Previa"): then it is listed as "PDF (servidor)", so both can be chosen.
QString nombreEnLista(const QString &cola);
// The queue of a listed name.
QString colaDeNombre(const QString &nombre);

// Where the "PDF" printer writes: the folder set last, else "Comprobantes" in the program folder.
QString carpetaPdf();
void setCarpetaPdf(const QString &carpeta);

// The printers a list offers, and whether the print server answered for them.
struct ListaImpresoras {
    QStringList nombres;  // device names, in the system's order
    // Why the print server did not answer (not reached, silent); empty when it answered. Then the
    // names are the queues it listed when it last answered: a printer missing from them may well be
    // there.
    QString sinRespuesta;
    // The server's default printer, as listed; empty when it has none or did not answer.
    QString predeterminada = {};
    // How many of the names are queues the server listed when it last answered.
    int colasConocidas = 0;
};

// What a list tells, once, when the print server did not answer: the reason, and that the list
// holds the printers known before, or that none of the server is known yet.
QString AvisoSinRespuesta(const QString &motivo, bool hayConocidas);

// Where printers come from: the installed ones by device name, and the preview. Qt print support
// in the program; tests install a service of recording printers.
class ServicioImpresoras {
public:
    virtual ~ServicioImpresoras() = default;
    // Device names of the installed printers, in the system's order.
    virtual QStringList instaladas() = 0;
    // The same, with whether the print server answered and its default; a service of its own
    // printers always answers.
    virtual ListaImpresoras listar() { return {instaladas(), {}, predeterminada()}; }
    // The system's default printer; empty when there is none.
    virtual QString predeterminada() = 0;
    // The installed printer of that device name, exactly; null when there is none.
    virtual std::unique_ptr<Impresora> abrir(const QString &dispositivo) = 0;
    virtual std::unique_ptr<Impresora> abrirVistaPrevia(const QString &titulo) = 0;

    // The printer the user chose last in a print dialog, while this service is in force.
    const QString &ultimaElegida() const { return m_ultimaElegida; }
    void recordarElegida(const QString &nombre) { m_ultimaElegida = nombre; }

private:
    QString m_ultimaElegida;
};

// The service in force: the queues of the print server, with the "PDF" printer after them, unless
// another was installed.
ServicioImpresoras &Impresoras();
// Installs a service (not owned); nullptr goes back to Qt print support.
void setImpresoras(ServicioImpresoras *servicio);

}  // namespace platform::printer
