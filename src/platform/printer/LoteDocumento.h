#pragma once

#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform::printer {

// The copies of a document (from 1) whose release the server got and never answered: they may print
// all the same. None when `desde` is 0.
struct CopiasInciertas {
    int desde = 0;
    int hasta = 0;
};

// Some copies of a document came out and the rest never will: its jobs were being released when
// one failed, or a server that does not hold jobs printed some before the next failed. "Se imprimió
// 1 de las 2 copias de F/V A-0001-00000122; las demás no se imprimirán (<why>)." When the server left
// the release of some copies unanswered, `inciertas` are those copies, which may print all the same
// (then `salidas` may be 0): the text says so, and says "no se imprimirán" only of those cancelled.
class ImpresionEnParte : public VbError {
public:
    ImpresionEnParte(QString nombre, int salidas, int total, long numero, const QString &causa,
                     CopiasInciertas inciertas = {});
    const QString &nombre() const { return m_nombre; }
    int salidas() const { return m_salidas; }
    int total() const { return m_total; }
    // The copies that may print, as the clerk reads them ("la copia 2 de F/V A-0001-00000122", or the
    // document's name when they are all of it); empty when none.
    const QString &incierta() const { return m_incierta; }
    // Whether some copies were cancelled for sure: the document is not on paper whole.
    bool canceladas() const { return m_canceladas; }
    // What the text says of the copies that may print, without the server's cause; empty when none.
    QString sinContestar() const;

private:
    QString m_nombre;
    int m_salidas, m_total;
    QString m_incierta;
    bool m_varias;  // the copies that may print are several
    bool m_canceladas;
};

// The jobs of one document as the clerk counts it (a voucher with all its copies and chosen pages,
// a report): while it lives on this thread each job is created held, wherever it goes, and they
// are released together once every one reached its printer. Whatever ends it before liberar()
// cancels them all, so no copy comes out alone. The print server's jobs are held by its own lote;
// a printer that keeps its jobs itself (the tests' recorder) holds them here.
class LoteDocumento {
public:
    explicit LoteDocumento(const QString &nombre);
    ~LoteDocumento();
    LoteDocumento(const LoteDocumento &) = delete;
    LoteDocumento &operator=(const LoteDocumento &) = delete;

    // Releases every job, in the order they were sent, and answers how many. When some came out
    // and the next failed, or the server left its release unanswered, ImpresionEnParte (the rest
    // cancelled); when none came out, the failure itself.
    int liberar();
    // The copies released that the server stopped on their printer at once: they went to the
    // printer, and print once it works again.
    int detenidas() const { return m_detenidas; }

    // A failure while the document's jobs were sent, as the clerk reads it: when a server that does
    // not hold jobs printed some copies already, ImpresionEnParte naming them (of `total` copies);
    // none when nothing came out.
    std::optional<ImpresionEnParte> enParte(const VbError &falla, int total) const;

    // The copies a job of the print server carries, counted for the message of a release that
    // stops midway; nothing without a lote in force.
    static void anotarTrabajo(int copias);

    // A job a printer keeps itself, held until the lote in force on this thread is released (then
    // `liberar`, which may fail with a VbError) or given up (`cancelar`). False without a lote: the
    // printer prints it at once.
    struct Retenido {
        int copias = 1;
        std::function<void()> liberar;
        std::function<void()> cancelar;
    };
    static bool retener(Retenido trabajo);

private:
    QString m_nombre;
    ServidorCups::Lote m_servidor;
    std::vector<int> m_copiasServidor;
    int m_detenidas = 0;
    std::vector<Retenido> m_propios;
    LoteDocumento *m_anterior;
};

// Tells the clerk, one message each, what the server did of jobs said to have failed
// (ServidorCups::tomarCancelacionesRechazadas): a cancel it refused because the job had printed
// already, a release it left unanswered and turned out to have carried out. Such a document is on
// paper though its print was said to have failed.
void DecirCancelacionesRechazadas();

}  // namespace platform::printer
