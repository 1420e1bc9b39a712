#pragma once

#include <QString>
#include <vector>

// What a print put where, told in the main window's status bar rather than in a box: how many
// vouchers and on which printer, or in which folder the "PDF" printer wrote them; and what stopped
// it, so the bar never keeps an earlier print's success after one that failed.
namespace AvisoImpresion {

// One destination and the vouchers that reached it.
struct Destino {
    QString impresora;  // the printer's name
    QString carpeta;    // where the "PDF" printer wrote; empty for any other printer
    int comprobantes = 0;
    QString falla = {};    // why the vouchers that did not reach it did not; empty when none failed
    QString archivo = {};  // the PDF file a preview printed them to; then `impresora` is empty
    // Vouchers released to the printer that the print server stopped at once: they went to the
    // printer, not (yet) to paper. Not counted in `comprobantes`.
    int detenidos = 0;
    // What is said of vouchers whose release the server never answered: they may have printed.
    QString incierto = {};
};

// "Se imprimieron 2 comprobantes en la impresora HP" / "Se guardaron 3 comprobantes en PDF en la
// carpeta /x" / "Se guardó 1 comprobante en PDF en el archivo /x/y.pdf": several destinations are
// named one after another; then those the server stopped on the printer ("Se envió 1 comprobante a
// la impresora Rota, pero …"), those that may have printed, and "No se imprimió: " and what failed.
// Empty when nothing was printed and nothing failed.
QString Texto(const std::vector<Destino> &destinos);

// A print run's result: told now, or added to the sum in force.
void Impresos(const Destino &destino);

// While one lives, print runs add up and the total is told by Decir (a generation run prints its
// vouchers one run each, and tells them as one print).
class Suma {
public:
    Suma();
    ~Suma();
    Suma(const Suma &) = delete;
    Suma &operator=(const Suma &) = delete;
    void Decir();

private:
    Suma *m_anterior;
    std::vector<Destino> m_destinos;
    friend void Impresos(const Destino &destino);
};

}  // namespace AvisoImpresion
