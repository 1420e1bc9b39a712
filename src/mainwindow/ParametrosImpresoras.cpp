/*
 * Gathers the printer choices and the rows of letters for a dialog, and writes the rows back to
 * the local ini. CargarImpresoras builds the choices, CargarLetras the rows from the letters in
 * the database and their ini keys. ConservarGuardadas and FaltaEnServidor then compare the two,
 * and which of them acts depends on sinRespuesta. AgregarOActualizar changes the rows in memory
 * only; nothing is stored until GuardarParametros.
 */
#include "mainwindow/ParametrosImpresoras.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/mABM.h"
#include "platform/runtime/ErrorState.h"
#include "printing/ImpresorasPorLetra.h"
#include "session/mMainTramvaleIni.h"

namespace ParametrosImpresoras {

QString ClaveImpresora(const QString &letra) {
    return ImpresorasPorLetra::ClaveImpresora(letra);
}

QString ClaveCantidad(const QString &letra) {
    return ImpresorasPorLetra::ClaveCantidad(letra);
}

Impresoras CargarImpresoras() {
    const platform::printer::ListaImpresoras instaladas = mABM::ListarImpresoras();
    Impresoras impresoras{QStringList{VistaPrevia} + instaladas.nombres, instaladas.sinRespuesta,
                          instaladas.colasConocidas > 0};
    // A failure here is recorded and the function still returns the preview, the installed
    // printers and the fiscal names read so far.
    try {
        consultas::Consulta fiscales(QStringLiteral("SELECT Nombre FROM ImpresorasFiscales"));
        for (auto &rs = fiscales.rs(); !rs.EOF_(); rs.moveNext())
            impresoras.nombres << basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Nombre")),
                                                                       QString());
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    return impresoras;
}

void ConservarGuardadas(Impresoras &impresoras, const Filas &filas) {
    // An empty sinRespuesta means the server answered; adding the stored names then would stop
    // FaltaEnServidor from finding the missing ones.
    if (impresoras.sinRespuesta.isEmpty()) return;
    for (const Fila &fila : filas)
        if (!fila.Impresora.isEmpty() && !impresoras.nombres.contains(fila.Impresora))
            impresoras.nombres << fila.Impresora;
}

bool FaltaEnServidor(const Impresoras &impresoras, const Fila &fila) {
    return impresoras.sinRespuesta.isEmpty() && !fila.Impresora.isEmpty() &&
           !impresoras.nombres.contains(fila.Impresora);
}

Filas CargarLetras() {
    Filas filas;
    try {
        consultas::Consulta letras(QStringLiteral("Select distinct letra from facturas"));
        for (auto &rs = letras.rs(); !rs.EOF_(); rs.moveNext()) {
            const QString letra = basFuncionesCompartidas::NullDefault(rs.field(0).value(), QString());
            // Null and empty letters are skipped, since their keys would have no letter to tell
            // them apart.
            if (letra.isEmpty()) continue;
            filas.push_back({letra, mMainTramvale::LeerIniLocal(ClaveImpresora(letra), QString()),
                             mMainTramvale::LeerIniLocal(ClaveCantidad(letra), CantidadPorDefecto)});
        }
    } catch (const platform::VbError &e) {
        // The rows read before the failure are kept and returned.
        platform::ErrorState::set(e);
    }
    return filas;
}

QString LeerTiempoCAE() {
    return mMainTramvale::LeerIniLocal(ClaveTiempoCAE, TiempoCAEPorDefecto);
}

void AgregarOActualizar(Filas &filas, const QString &letra, const QString &impresora,
                        const QString &cantidad) {
    // A typed "b" therefore updates the row "B" in place, or appends a new row "B".
    const QString mayuscula = letra.toUpper();
    for (Fila &fila : filas) {
        if (fila.Letra != mayuscula) continue;
        fila.Impresora = impresora;
        fila.Cantidad = cantidad;
        return;
    }
    filas.push_back({mayuscula, impresora, cantidad});
}

void GuardarParametros(const Filas &filas, const QString &tiempoCAE) {
    if (filas.empty()) return;
    // Lives until the function returns, so the keys of the rows and the CAE wait are written under
    // the same group.
    const mMainTramvale::GrupoEscriturasIni grupo;
    for (const Fila &fila : filas) {
        mMainTramvale::EscribirIniLocal(ClaveImpresora(fila.Letra), fila.Impresora);
        mMainTramvale::EscribirIniLocal(ClaveCantidad(fila.Letra), fila.Cantidad);
    }
    mMainTramvale::EscribirIniLocal(ClaveTiempoCAE, tiempoCAE);
}

}  // namespace ParametrosImpresoras
