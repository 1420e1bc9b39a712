/*
 * Forwards the article review and the billing analysis to functions installed at run time, so the
 * callers do not depend on who carries them out. Each must be installed before its first call;
 * otherwise the call goes to data::FaltaObjeto.
 */
#include "generation/RevisionGeneracion.h"

#include "data/ConexionPrincipal.h"

namespace RevisionGeneracion {

namespace {

struct Instalados {
    Revisar revisar;
    Analizar analizar;
};

// A static local is built on first use, so installing works even during program start-up.
Instalados &instalados() {
    static Instalados actuales;
    return actuales;
}

}  // namespace

void EstablecerRevisar(Revisar revisar) {
    instalados().revisar = std::move(revisar);
}

// A later installation replaces the earlier one for every caller, as the program shares one pair.
void EstablecerAnalizar(Analizar analizar) {
    instalados().analizar = std::move(analizar);
}

QString RevisarArticulos(platform::db::Connection &trabajo, bool analisis, const QString &leyenda) {
    if (!instalados().revisar) data::FaltaObjeto();
    return instalados().revisar(trabajo, analisis, leyenda);
}

bool AnalizarFacturacion(platform::db::Connection &trabajo, const QString &fechaDesde,
                         const QString &fechaHasta) {
    if (!instalados().analizar) data::FaltaObjeto();
    return instalados().analizar(trabajo, fechaDesde, fechaHasta);
}

}  // namespace RevisionGeneracion
