#pragma once

#include <QString>
#include <functional>

namespace platform::db {
class Connection;
}

// The review of the run's work rows and the billing analysis belong to the main window's layer,
// above the run: that layer installs them here at start-up and the run calls them through this.
namespace RevisionGeneracion {

// The legend under the review grid, as the run sets it for each mode.
inline const QString LeyendaRevision = QStringLiteral("* No se agrupa por codigo de producto");
inline const QString LeyendaAnalisis = QStringLiteral("* Se agrupa por codigo de producto");
// The review's answers.
inline const QString Aceptar = QStringLiteral("Aceptar");
inline const QString Cancelar = QStringLiteral("Cancelar");

// Shows the review window modally over Tramelo of the run's connection to the temporary database,
// in analysis mode or not, with the legend; answers Aceptar or Cancelar.
using Revisar =
    std::function<QString(platform::db::Connection &trabajo, bool analisis, const QString &leyenda)>;
// Regroups Tramelo per product with the period's sales and purchases and the quantity to invoice;
// false when a failure stopped it (the user was told), and the run must not go on.
using Analizar = std::function<bool(platform::db::Connection &trabajo, const QString &fechaDesde,
                                    const QString &fechaHasta)>;

void EstablecerRevisar(Revisar revisar);
void EstablecerAnalizar(Analizar analizar);

// Error 91 when nothing was installed.
QString RevisarArticulos(platform::db::Connection &trabajo, bool analisis, const QString &leyenda);
bool AnalizarFacturacion(platform::db::Connection &trabajo, const QString &fechaDesde,
                         const QString &fechaHasta);

}  // namespace RevisionGeneracion
