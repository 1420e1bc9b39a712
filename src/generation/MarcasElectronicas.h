#pragma once

#include "generation/ValoresVentanaPrincipal.h"

#include <QString>
#include <cstdint>
#include <vector>

// The electronic invoices of a run: every voucher it wrote whose letter is not "X" is marked for
// the authorising program, and the export ones (letter "E") also take the export columns.
namespace MarcasElectronicas {

// The value of Facturas.CAE while a voucher waits for its authorisation code.
inline const QString Marca = QStringLiteral("FACTELEC");

// The two statements of one voucher, in the order they run. Each condition decides on its own, so
// both run for every voucher whatever its letter or type.
QString SentenciaMarca(std::int32_t nroInterno);
QString SentenciaExportacion(std::int32_t nroInterno, const ValoresRetenidos &valores);

// Both statements for every entry of the run's list from index 1, each on its own: a rejected one
// shows the database's error and the next one runs.
void Marcar(const std::vector<std::int32_t> &generados, const ValoresRetenidos &valores);

}  // namespace MarcasElectronicas
