#pragma once

#include "platform/printer/ServicioImpresoras.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class QAbstractButton;

// Helpers of the maintenance and voucher print windows: button pictures and the printer choice.
namespace mABM {

// Dresses buttons 0 to 3 of a window's `cmdBotones` (accept, exit, save, delete pictures and tool
// tips); a missing button is skipped.
void ConfigurarBotonesABM(std::span<QAbstractButton *const> cmdBotones);

// Pictures of buttons 5 and 1; a missing button raises error 340.
void CargarImagenesBotones(std::span<QAbstractButton *const> cmdBotones);

// Trims the name (the caller's variable receives it) and makes the first installed printer whose
// trimmed device name equals it exactly the program's current printer; else nothing changes.
void SeleccionarImpresora(QString &nombreImpresora);

// The device names of the installed printers, in the system's order.
QStringList ImpresorasInstaladas();
// The same, with whether the print server answered for them (a replaced source always does).
platform::printer::ListaImpresoras ListarImpresoras();

// The device name of the program's current printer; empty while the system default is in force.
QString ImpresoraActual();

// Where the installed printers come from, in the system's order: the printer service unless
// replaced. An empty function goes back to the service.
void EstablecerImpresorasInstaladas(std::function<QStringList()> fuente);

}  // namespace mABM
