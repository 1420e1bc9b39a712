#pragma once

#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"

#include <QString>
#include <functional>
#include <vector>

namespace platform::printer {

// Some copies of a document came out and the rest never will: its jobs were being released when
// one failed. "Se imprimió 1 de las 2 copias de F/V A-0001-00000122; las demás no se imprimirán
// (<why>)." When the server left the release of the failed one unanswered, `incierta` names its
// copies ("la copia 2 de F/V A-0001-00000122"), which may print all the same (then `salidas` may be
// 0), and the text says so.
class ImpresionEnParte : public VbError {
public:
    ImpresionEnParte(QString nombre, int salidas, int total, long numero, const QString &causa,
                     QString incierta = {}, bool varias = false);
    const QString &nombre() const { return m_nombre; }
    int salidas() const { return m_salidas; }
    int total() const { return m_total; }
    const QString &incierta() const { return m_incierta; }

private:
    QString m_nombre;
    int m_salidas, m_total;
    QString m_incierta;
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
    std::vector<Retenido> m_propios;
    LoteDocumento *m_anterior;
};

// Tells the clerk, one message each, the cancels of jobs given up on that the server refused
// because the job had printed already (ServidorCups::tomarCancelacionesRechazadas): such a document
// is on paper though its print was said to have failed.
void DecirCancelacionesRechazadas();

}  // namespace platform::printer
