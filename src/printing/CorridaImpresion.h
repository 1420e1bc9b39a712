#pragma once

#include "platform/printer/ServicioImpresoras.h"
#include "printing/ContextoImpresion.h"
#include "printing/GruposImpresion.h"
#include "printing/RechazoImpresora.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class Recordset;
}
namespace platform::printer {
class Impresora;
}

// The entry of the printer list that shows the vouchers on screen instead of printing them.
inline const QString kVistaPrevia = platform::printer::kVistaPrevia;

// The print run of the voucher printer window, from the choice of printer on: finds the layout
// of the letter, selects the vouchers, asks when some were printed before, prints each voucher as
// many times as asked with all the layout's copies on each sheet, its field groups in order, and
// marks each voucher printed once all of it reached the printer: its sheets are held as one lote
// (LoteDocumento) and the voucher counts printed only when every one was released. The window
// checks its inputs first.
class CorridaImpresion {
public:
    explicit CorridaImpresion(GruposImpresion grupos = GruposPredeterminados());

    void Ejecutar(const ParametrosImpresion &parametros);
    // The printer that refused a voucher of the run, and the vouchers left unprinted: the run
    // stopped there. Told to the clerk by the run itself unless it is automatic (the generation run
    // tells it once for all its vouchers).
    const std::optional<RechazoImpresora> &Rechazo() const { return m_rechazo; }

    // "F/V A-0001-00000123": the type abbreviation, the letter, the point of sale and the number of
    // the voucher row; the name of its print job.
    static QString NombreTrabajo(platform::db::Recordset &comprobante);
    // "FV-A-0001-00000123-E1-S2": the type, the letter, the point of sale, the number, the company
    // and the branch of the voucher row; the name of the voucher's file on a printer that writes
    // files. Every voucher of the database has a name of its own, so printing one never replaces
    // another's file, and printing it again replaces its own.
    static QString NombreArchivo(platform::db::Recordset &comprobante);
    // Whether the voucher row still carries the mark of an invoice waiting for its code.
    static bool EsperaCAE(platform::db::Recordset &comprobante);

private:
    std::unique_ptr<platform::printer::Impresora> ElegirImpresora(const QString &entrada,
                                                                  const QString &letra);
    bool PrepararDiseno(const ParametrosImpresion &p, platform::printer::Impresora &impresora);
    std::unique_ptr<platform::db::Recordset> AbrirSeleccion(const ParametrosImpresion &p);
    bool ConfirmarYaImpresos(platform::db::Recordset &seleccion);
    void ImprimirComprobante(ContextoImpresion &ctx);
    void ValoresDeCopia(ContextoImpresion &ctx);
    void MarcarImpreso(const ParametrosImpresion &p, std::int32_t nroInterno);

    GruposImpresion m_grupos;
    // The layout of the run, set up before the first voucher.
    int m_nroDiseno = 0;
    double m_altoHoja = 0, m_anchoHoja = 0;
    int m_copiasPorHoja = 1;
    std::int32_t m_margenTop = 0, m_margenLeft = 0, m_espacioEntreLineas = 0;
    bool m_multiplesDescuentos = false;
    // Vouchers a preview holds, by their job's name: marked when the user prints them from it.
    struct Pendiente {
        std::int32_t nroInterno;
        QString nombre;
    };
    std::vector<Pendiente> m_pendientes;
    std::optional<RechazoImpresora> m_rechazo;
    // Where the run prints (told with the count at its end; for the preview, where its print
    // dialog sent them) and how many vouchers reached it.
    QString m_impresora, m_carpeta, m_archivo;
    int m_impresos = 0;
    // Vouchers released to it that the print server stopped there at once.
    int m_detenidos = 0;
    // What stopped a voucher from reaching it, told after the count; the first failure of the run.
    QString m_falla;
    // Vouchers whose release the server never answered: they may have printed.
    QString m_incierto;
};
