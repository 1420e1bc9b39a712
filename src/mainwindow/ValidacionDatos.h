#pragma once

#include <QString>
#include <array>
#include <optional>

// The checks of the main window before a run (frmMain.ValidarDatos), in their order; the first
// that fails names its message and the control that takes the focus.
namespace ValidacionDatos {

// What the checks read of the window.
struct Entrada {
    QString fecha;  // "Fecha Factura:"
    bool optUno = false;
    QString nroComprobante;
    bool origenEncontrado = false;  // the origin number's Tag holds a NroInterno
    QString clienteTag;             // the origin's IdCliente
    QString boca;                   // the hidden point of sale
    QString vendedor;
    QString vendedorTag;
    bool vendedorVisible = false;
    std::array<bool, 2> itemsVisibles{};
    std::array<QString, 2> items;
    QString agruparLenCod;
    bool esMySQL = false;
    bool direccionesVisibles = false;
    bool direccionElegida = false;
    bool direccionesVacias = false;  // the list holds no address (a batch has no customer to read)
};

enum class Foco { Ninguno, NroComprobante, Boca, Vendedor, ItemsPorCom0, ItemsPorCom1, Direcciones };

struct Fallo {
    QString mensaje;
    int estilo = 0;
    Foco foco = Foco::Ninguno;
    bool traducido = true;  // through the program's message box, else the plain one
};

std::optional<Fallo> Validar(const Entrada &entrada);

inline const QString MensajeVendedor = QStringLiteral("Debe selecciona un vendedor");
inline const QString MensajeCliente =
    QStringLiteral("El cliente del comprobante de origen no existe. Verifique el comprobante");

}  // namespace ValidacionDatos
