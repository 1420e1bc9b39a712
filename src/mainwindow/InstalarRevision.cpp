/*
 * Registers frmRevisarArt::Revisar and AnalisisFacturacion::AnalizarFacturacion with
 * RevisionGeneracion, which keeps the generation side from naming either one.
 */
#include "mainwindow/InstalarRevision.h"

#include "generation/RevisionGeneracion.h"
#include "mainwindow/AnalisisFacturacion.h"
#include "mainwindow/frmRevisarArt.h"

namespace mainwindow {

void InstalarRevision() {
    RevisionGeneracion::EstablecerRevisar(&frmRevisarArt::Revisar);
    RevisionGeneracion::EstablecerAnalizar(&AnalisisFacturacion::AnalizarFacturacion);
}

}  // namespace mainwindow
