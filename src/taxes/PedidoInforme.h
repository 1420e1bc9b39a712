#pragma once

#include <QString>
#include <functional>

// What a withholding certificate asks of a report window: the entries it fills, in the order it
// fills them. The windows live above this layer; start-up installs who runs each request.
struct PedidoInforme {
    int FormulasALimpiar = 0;  // entries 0 to this one are emptied first
    QString WindowTitle;
    int WindowTop = 0, WindowLeft = 0, WindowHeight = 0, WindowWidth = 0;
    int WindowState = 0;
    QString DataFile;  // entry 0
    QString ReportFileName;
    QString Formula0;
};

namespace PedidosInforme {

// A certificate's request: "Constancia de Retención" maximized over the temporary database, the
// report file of the program folder, the Error formula empty.
PedidoInforme Constancia(const QString &archivo, int formulasALimpiar);

// The entries as both report controls name them, the window state among them.
template <class Control>
void Llenar(Control &cr, const PedidoInforme &p) {
    for (int i = 0; i <= p.FormulasALimpiar && i < int(cr.Formulas.size()); ++i)
        cr.Formulas[std::size_t(i)].clear();
    cr.WindowTitle = p.WindowTitle;
    cr.WindowTop = p.WindowTop;
    cr.WindowLeft = p.WindowLeft;
    cr.WindowHeight = p.WindowHeight;
    cr.WindowWidth = p.WindowWidth;
    cr.WindowState = p.WindowState;
    cr.DataFiles[0] = p.DataFile;
    cr.ReportFileName = p.ReportFileName;
    cr.Formulas[0] = p.Formula0;
}

using Ejecutor = std::function<void(const PedidoInforme &pedido)>;

// The report window (CR10) and the main window's older report control.
void EstablecerVentanaInformes(Ejecutor ejecutor);
void EstablecerControlInformes(Ejecutor ejecutor);

// Runs the request; failures of the window reach the caller (platform::VbError), as does a
// request with nobody installed to run it.
void ImprimirEnVentana(const PedidoInforme &pedido);
void ImprimirEnControl(const PedidoInforme &pedido);

}  // namespace PedidosInforme
