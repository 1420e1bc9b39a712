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
    QString origenNoEncontrado;     // why a number typed found none; empty: not asked
    QString clienteTag;             // the origin's IdCliente
    QString boca;                   // the hidden point of sale
    QString vendedor;
    QString vendedorTag;
    bool vendedorVisible = false;
    std::array<bool, 2> itemsVisibles{};
    std::array<QString, 2> items;
    QString agruparLenCod;
    // The destination rows: letters as typed, whether the second row is used, whether the letter
    // may come from the customer instead.
    std::array<QString, 2> destinoLetra;
    bool segundaFila = false;
    bool letraAutomatica = false;
    QString dtoGral;          // "Dto. Gral %"
    QString recargo;          // "recargo r/"
    bool conRecargo = false;  // the category asks for the surcharge
    bool esMySQL = false;
    bool direccionesVisibles = false;
    bool direccionElegida = false;
    bool direccionesVacias = false;  // the list holds no address (a batch has no customer to read)
};

enum class Foco {
    Ninguno,
    NroComprobante,
    Boca,
    Vendedor,
    ItemsPorCom0,
    ItemsPorCom1,
    DestinoLetra0,
    DestinoLetra1,
    DtoGral,
    Direcciones
};

struct Fallo {
    QString mensaje;
    int estilo = 0;
    Foco foco = Foco::Ninguno;
    bool traducido = true;  // through the program's message box, else the plain one
};

std::optional<Fallo> Validar(const Entrada &entrada);

// The letters of the voucher series: any other character would open a series of its own.
inline const QString LetrasDeSerie = QStringLiteral("ABCEMRXT");
inline const QString MensajeFechaIncorrecta = QStringLiteral("Fecha de Factura incorrecta");
QString MensajeLetra(int fila);
inline const QString MensajeDescuento = QStringLiteral("El Dto. Gral % debe estar entre 0 y 100");
inline const QString MensajeRecargo = QStringLiteral("El recargo r/ debe estar entre 0 y 100");

// A product code has 30 characters: a longer prefix means nothing more.
constexpr int MaximoAgrupar = 30;
inline const QString MensajeAgrupar =
    QStringLiteral("'Agrupar por primeros caracteres' debe estar entre 0 y 30");

inline const QString MensajeVendedor = QStringLiteral("Debe selecciona un vendedor");
inline const QString MensajeCliente =
    QStringLiteral("El cliente del comprobante de origen no existe. Verifique el comprobante");

}  // namespace ValidacionDatos
