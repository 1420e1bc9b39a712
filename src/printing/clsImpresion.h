#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace platform::db {
class Recordset;
}
namespace platform::printer {
class Impresora;
}

// DatosItemDiseno: the twelve texts read from one layout item, in this order.
struct DatosItemDiseno {
    enum Entrada {
        Y,
        X,
        CabeceraDetalle,
        BackColor,
        Descripcion,
        Visible,
        FontName,
        FontSize,
        FontBold,
        FontItalic,
        ForeColor,
        Mover,
    };
    std::array<QString, 12> e;
    const QString &operator[](Entrada i) const { return e[i]; }
    QString &operator[](Entrada i) { return e[i]; }
};

// The layout engine under the voucher print run: finds the layout item of a field key and copy
// (adding it, not placed, when the layout lacks it), puts the printer's position and font on it
// and prints texts and values there. Two lookups live side by side: the positioned one, on the
// print run's layout with its margins and the item's label, and the raw one, on its own layout
// number and margins, handing the item's settings back to the caller.
class clsImpresion {
public:
    explicit clsImpresion(platform::printer::Impresora &impresora);

    platform::printer::Impresora &Impresora() { return m_impresora; }
    // Whether the item of the last lookup is placed.
    bool ItemUbicado() const { return m_itemUbicado; }

    // The layout state the print run sets.
    std::int16_t NroDiseno = 0;
    std::int32_t MargenTopDiseno = 0, MargenLeftDiseno = 0, EspacioEntreLineasDiseno = 0;
    QString FiltroEmpresaDiseno;
    std::int32_t NroDisenoXY = 0;
    std::int32_t MargenTopXY = 0, MargenLeftXY = 0, EspacioEntreLineasXY = 0;
    std::int16_t CopiaCampoActual = 1;
    // What the lookups leave for the printing that follows.
    QString EtiquetaCampo;
    std::int16_t ExtraCampo = 0, MaxLenghtCampo = 0, DecimalesCampo = 0;
    QString EtiquetaXY;

    // Fills the record from the row the recordset stands on; a field that cannot be read keeps its
    // entry, and the first such failure is shown once.
    void LeerItemDiseno(DatosItemDiseno &item, platform::db::Recordset &rs);
    // The raw lookup: the item of the key and copy in layout NroDisenoXY of the session's company
    // and branch. Reports its own failures and clears them.
    void BuscaXY(const QString &pCampo, std::int32_t &iExtra, std::int16_t nCopiaCampo,
                 std::int16_t &Decimales, std::int16_t &MaxLenght);
    // The positioned lookup: the item of the key and CopiaCampoActual in layout NroDiseno of the
    // window's company and branch. Failures reach the caller.
    void PosicionarCampo(const QString &clave);
    // Prints the text, cut to maxLenght characters when above 0, as one line at the position.
    void ImprimirTexto(const QString &texto, std::int16_t maxLenght);
    // Prints the text aligned on the position: 0 from it, 1 ending at it, 2 centred on it. With the
    // label, the text becomes the label followed by it, trimmed, also in the caller's variable.
    void ImprimirValor(QString &texto, std::int32_t alineacion, bool conEtiqueta);
    // The common way of printing a field key: the positioned lookup, then the value with the label.
    // When the lookup fails nothing is printed and the failure is left in the error state.
    void ImprimirCampo(const QString &clave, QString texto, std::int32_t alineacion = 0,
                       bool conEtiqueta = true);

private:
    void AgregarItemNoUbicado(const QString &condicion, platform::db::Recordset &rs, const QString &clave,
                              std::int16_t copia, bool conDecimales);
    void ElegirFilaUbicada(platform::db::Recordset &rs);

    platform::printer::Impresora &m_impresora;
    // Whether the item found by the last lookup is placed: a value of an item that is not prints
    // nothing, whatever the margins moved its position to.
    bool m_itemUbicado = true;
};
