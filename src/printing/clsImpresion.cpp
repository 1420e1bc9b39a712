/*
 * Prints voucher fields where the layout table places them. A lookup finds the row of a field key
 * and copy, adds one marked as not placed when there is none, and sets the printer's position and
 * font from it; the printing methods then use that position. The two share the printer's state,
 * m_itemUbicado and EtiquetaCampo, so a lookup must come right before its print. ImprimirCampo
 * does both in order through PosicionarCampo, while BuscaXY serves callers who handle the item's
 * settings themselves.
 */
#include "printing/clsImpresion.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/clsLog.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "printing/DisenoComprobante.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <optional>

using platform::VbError;
using platform::db::Recordset;
namespace ErrorState = platform::ErrorState;

namespace {

// Size and font of the rows added here; PosicionarCampo also falls back on them when a row has no
// usable size or name.
constexpr std::int16_t kTamanoItemNuevo = 9;
constexpr std::int16_t kTamanoPorDefectoItem = 12;
// Used by BuscaXY when the whole part of the item's size is not above 0.
constexpr std::int16_t kTamanoMinimoCrudo = 10;
// ImprimirValor shows a general printing message for this number instead of the error's own
// description.
constexpr long kErrorImpresora = 482;
const QString kFuenteItemNuevo = QStringLiteral("Courier New");

QString nulo(const QVariant &valor, const QVariant &porDefecto) {
    return basFuncionesCompartidas::NullDefault(valor, porDefecto);
}

double numero(const QString &texto) {
    return platform::Val(texto);
}

// Trim of the blanks at both ends, and only of blanks.
QString sinBlancosExtremos(const QString &texto) {
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto.at(fin - 1) == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio);
}

// Null counts as 0 and is tested before the conversion.
std::int16_t enteroCorto(Recordset &rs, const char *columna) {
    const QVariant v = rs.value(QLatin1String(columna));
    return v.isNull() ? 0 : platform::CInt(v);
}

// The column Index, a reserved word, as the key of ProximoId's query, which names it qualified and
// sends it untranslated: in brackets for Jet; bare for MySQL, where a qualified name may be reserved.
QString columnaIndex() {
    return mMainTramvale::Sesion().EsMySQL() ? QStringLiteral("Index") : QStringLiteral("[Index]");
}

QString textoError(const VbError &e) {
    return QString::number(e.number()) + QStringLiteral(" - ") + e.description();
}

QString consultaItem(std::int32_t nroDiseno, const QString &filtro, const QString &clave,
                     std::int16_t copia) {
    // filtro goes in as it is between two ANDs, so it must be a complete condition; an empty one
    // would break the statement. The key is text from the caller and goes through SqlQuote.
    return QStringLiteral("SELECT * FROM ComprobantesItems") + QStringLiteral(" WHERE NroInterno = ") +
           consultas::numero(nroDiseno) + QStringLiteral(" AND ") + filtro +
           QStringLiteral(" AND Descripcion = ") + platform::db::SqlQuote::text(clave) +
           QStringLiteral(" AND CopiaCampo = ") + consultas::numero(copia);
}

void abrirItems(Recordset &rs, const QString &sql) {
    // The lookups add and correct rows through this same recordset, so it is opened with a lock
    // type that permits updates.
    rs.open(sql, *mMainTramvale::Sesion().ConexionPrincipal, platform::db::CursorType::Dynamic,
            platform::db::LockType::Optimistic);
}

}  // namespace

clsImpresion::clsImpresion(platform::printer::Impresora &impresora) : m_impresora(impresora) {}

void clsImpresion::LeerItemDiseno(DatosItemDiseno &item, Recordset &rs) {
    using E = DatosItemDiseno;
    // Holds the latest failure, so several unreadable columns lead to a single message after the
    // remaining ones were read.
    std::optional<VbError> fallo;
    // Each column is read under its own try: a failure leaves that entry as it was and the next
    // columns are still read.
    const auto leer = [&](E::Entrada entrada, const char *columna, const QVariant &porDefecto) {
        try {
            item[entrada] = nulo(rs.value(QLatin1String(columna)), porDefecto);
        } catch (const VbError &e) {
            fallo = e;
        }
    };
    leer(E::Y, "Y", QString());
    leer(E::X, "X", QString());
    leer(E::CabeceraDetalle, "CabeceraDetalle", QStringLiteral("CABECERA"));
    leer(E::BackColor, "BackColor", QString());
    leer(E::Descripcion, "Descripcion", QString());
    leer(E::Visible, "Visible", false);
    leer(E::FontName, "FontName", QStringLiteral("Arial"));
    try {
        const QVariant tamano = rs.value(QStringLiteral("FontSize"));
        // Null is tested before the conversion. Null, 0 and, through the check below, -1 all end
        // as "12"; other sizes keep their value.
        item[E::FontSize] = !tamano.isNull() && platform::CDbl(tamano) == 0
                                ? QStringLiteral("12")
                                : nulo(tamano, QStringLiteral("12"));
        if (numero(item[E::FontSize]) == -1) item[E::FontSize] = QStringLiteral("12");
    } catch (const VbError &e) {
        fallo = e;
    }
    leer(E::FontBold, "FontBold", false);
    leer(E::FontItalic, "FontItalic", false);
    // The colour is fixed and not taken from the row; BuscaXY likewise prints in black.
    item[E::ForeColor] = QStringLiteral("0");
    leer(E::Mover, "Mover", false);
    if (fallo)
        mMainTramvale::MsgBoxTraducido(
            fallo->description() +
                QStringLiteral("Por favor verifique los datos de la tabla ComprobantesItems"),
            platform::MsgStyle::OkOnly);
}

// Adds the not-placed item of the key and copy under the next row number of the layout; a number
// another copy of the program took meanwhile is taken again, a few times at most.
void clsImpresion::AgregarItemNoUbicado(const QString &condicion, Recordset &rs, const QString &clave,
                                        std::int16_t copia, bool conDecimales) {
    const auto &s = mMainTramvale::Sesion();
    for (int intento = 1;; ++intento) {
        // Asked for again on every attempt, so a retry gets a number that takes the other
        // program's new row into account.
        const double indice = basFuncionesCompartidasADO::ProximoId(
            QStringLiteral("ComprobantesItems"), columnaIndex(), QString(), QString(), condicion, 0);
        try {
            rs.addNew();
            // conDecimales tells the two lookups apart: true comes from BuscaXY and its layout
            // NroDisenoXY, false from PosicionarCampo and NroDiseno. It has to match the layout
            // named in condicion, or the row number would be counted in another layout.
            rs["NroInterno"] = conDecimales ? NroDisenoXY : static_cast<std::int32_t>(NroDiseno);
            rs["Index"] = indice;
            rs["Descripcion"] = clave;
            rs["X"] = DisenoComprobante::kXNoUbicado;
            rs["Y"] = 0;
            rs["Visible"] = true;
            rs["Empresa"] = s.EmpresaActual;
            rs["Sucursal"] = s.SucursalActual;
            rs["FontName"] = kFuenteItemNuevo;
            rs["FontSize"] = kTamanoItemNuevo;
            rs["FontBold"] = false;
            rs["FontItalic"] = false;
            rs["FontStrikethru"] = false;
            rs["FontUnderline"] = false;
            rs["CabeceraDetalle"] = QStringLiteral("CABECERA");
            rs["BackColor"] = 16777215;
            rs["Mover"] = false;
            rs["Extra"] = 0;
            // A label of one blank; PosicionarCampo turns it into an empty one, so the new item
            // prints no label.
            rs["Etiqueta"] = QStringLiteral(" ");
            rs["CopiaCampo"] = copia;
            if (conDecimales) {
                rs["Decimales"] = 0;
                rs["MaxLenght"] = 0;
            }
            // The callers go on reading the item from rs, so they rely on the added row being the
            // current one after this.
            rs.update();
            return;
        } catch (const VbError &e) {
            // The pending row has to be dropped before the next addNew, and the recordset must not
            // reach the caller in the middle of an edit.
            if (rs.editing()) rs.cancelUpdate();
            // A duplicate key is worth another attempt until the limit is reached; any other error
            // goes straight to the caller.
            if (!clsObjetoDB::ErrorClaveDuplicada(e.number()) ||
                intento >= clsObjetoDB::IntentosPorClaveDuplicada)
                throw;
        }
    }
}

// Among several rows for one key and copy, leaves the recordset on the first placed one, or on the
// first row when none is. The recordset must have rows, as both callers check.
void clsImpresion::ElegirFilaUbicada(Recordset &rs) {
    rs.moveFirst();
    while (!rs.EOF_()) {
        if (DisenoComprobante::EsFilaUbicada(numero(nulo(rs.value(QStringLiteral("X")), 0)),
                                             numero(nulo(rs.value(QStringLiteral("Y")), 0))))
            return;
        rs.moveNext();
    }
    // The loop ended past the last row, where no column could be read.
    rs.moveFirst();
}

void clsImpresion::BuscaXY(const QString &pCampo, std::int32_t &iExtra, std::int16_t nCopiaCampo,
                           std::int16_t &Decimales, std::int16_t &MaxLenght) {
    const QString filtro = mMainTramvale::Sesion().FiltroEmpresaSucursal;
    std::optional<VbError> fallo;
    // Runs one step and keeps its failure, so that an unreadable column does not stop the later
    // steps. A later failure replaces an earlier one, and one message follows at the end.
    const auto paso = [&](auto &&accion) {
        try {
            accion();
        } catch (const VbError &e) {
            fallo = e;
        }
    };
    // Cleared before anything can fail, so that after a failed lookup a value is not printed at
    // the place of the previous item.
    m_itemUbicado = false;
    Recordset rs;
    paso([&] { abrirItems(rs, consultaItem(NroDisenoXY, filtro, pCampo, nCopiaCampo)); });
    // With no recordset the position is set to the not-placed mark, and the caller's iExtra,
    // Decimales and MaxLenght keep the values they came with.
    if (!rs.isOpen()) {
        m_impresora.setCurrentX(DisenoComprobante::kXNoUbicado);
        m_impresora.setCurrentY(0);
    } else {
        if (basFuncionesCompartidasADO::RecordsetVacio(&rs)) {
            try {
                AgregarItemNoUbicado(QStringLiteral("NroInterno = ") + consultas::numero(NroDisenoXY) +
                                         QStringLiteral(" AND ") + filtro,
                                     rs, pCampo, nCopiaCampo, true);
            } catch (const VbError &e) {
                // Shown at once and not kept in fallo; the reading below still goes ahead with
                // whatever row rs has.
                mMainTramvale::MsgBoxTraducido(textoError(e), platform::MsgStyle::Information);
            }
        } else if (rs.recordCount() > 1) {
            paso([&] { ElegirFilaUbicada(rs); });
        }
        DatosItemDiseno item;
        LeerItemDiseno(item, rs);
        using E = DatosItemDiseno;
        const double x = numero(item[E::X]), y = numero(item[E::Y]);
        // Judged on the stored values, before the margins are added.
        m_itemUbicado = DisenoComprobante::EsItemUbicado(x, y);
        // An item at 0,0 counts as not placed and gets no margins: with margins of 200 and 100 it
        // would land on 200,100 and look like a real position.
        const bool enCero = x == 0 && y == 0;
        m_impresora.setCurrentX(enCero ? DisenoComprobante::kXNoUbicado : x + MargenLeftXY);
        m_impresora.setCurrentY(enCero ? 0 : y + MargenTopXY);
        paso([&] {
            // The size loses its fraction, so 10.5 becomes 10, and 0.5 becomes 0 and then the
            // minimum of 10. The font settings form one step: if one fails, those after it are
            // skipped.
            const double tamano = platform::Int(numero(item[E::FontSize]));
            m_impresora.setFontSize(tamano > 0 ? tamano : kTamanoMinimoCrudo);
            m_impresora.setFontBold(platform::CBool(item[E::FontBold]));
            m_impresora.setFontName(item[E::FontName]);
            m_impresora.setFontItalic(platform::CBool(item[E::FontItalic]));
            m_impresora.setForeColor(Qt::black);
        });
        paso([&] {
            const QVariant extra = rs.value(QStringLiteral("Extra"));
            // Null gives 0, while a failed read leaves the caller's value alone; Decimales and
            // MaxLenght below behave alike.
            iExtra = extra.isNull() ? 0 : platform::CLng(extra);
        });
        paso([&] { EtiquetaXY = nulo(rs.value(QStringLiteral("Etiqueta")), QString()); });
        paso([&] { Decimales = enteroCorto(rs, "Decimales"); });
        paso([&] { MaxLenght = enteroCorto(rs, "MaxLenght"); });
    }
    if (fallo) {
        mMainTramvale::MsgBoxTraducido(
            textoError(*fallo), platform::MsgStyle::Exclamation | platform::MsgStyle::AbortRetryIgnore);
        // The failure has been shown, so it is not left in the error state for the caller to find.
        ErrorState::clear();
    }
}

void clsImpresion::PosicionarCampo(const QString &clave) {
    // If the lookup throws, the flag stays false and a later ImprimirValor prints nothing at the
    // old position.
    m_itemUbicado = false;
    auto rs = std::make_unique<Recordset>();
    abrirItems(*rs, consultaItem(NroDiseno, FiltroEmpresaDiseno, clave, CopiaCampoActual));
    if (basFuncionesCompartidasADO::RecordsetVacio(rs.get()))
        AgregarItemNoUbicado(QStringLiteral("NroInterno = ") + consultas::numero(NroDiseno) +
                                 QStringLiteral(" AND ") + FiltroEmpresaDiseno,
                             *rs, clave, CopiaCampoActual, false);
    else if (rs->recordCount() > 1)
        ElegirFilaUbicada(*rs);

    const double x = numero(nulo(rs->value(QStringLiteral("X")), 0));
    const double y = numero(nulo(rs->value(QStringLiteral("Y")), 0));
    // The margins are added to the stored position: an X of 500 with a left margin of 200 puts the
    // printer at 700. The placed test below takes x and y without them, so a margin cannot make an
    // unplaced item look placed.
    m_impresora.setCurrentY(y + MargenTopDiseno);
    m_impresora.setCurrentX(x + MargenLeftDiseno);
    m_itemUbicado = DisenoComprobante::EsItemUbicado(x, y);

    const QVariant tamano = rs->value(QStringLiteral("FontSize"));
    // A size below 1 is corrected in the table itself, so the next print finds 9 there. A null is
    // not written back; it just prints in size 9.
    if (!tamano.isNull() && platform::CDbl(tamano) < 1) {
        (*rs)["FontSize"] = kTamanoItemNuevo;
        rs->update();
    }
    m_impresora.setFontSize(numero(nulo(rs->value(QStringLiteral("FontSize")), kTamanoItemNuevo)));
    const QVariant nombre = rs->value(QStringLiteral("FontName"));
    // The same for the font name: an empty one is replaced in the row, a null one just for this
    // print.
    if (!nombre.isNull() && nombre.toString().isEmpty()) {
        (*rs)["FontName"] = kFuenteItemNuevo;
        rs->update();
    }
    m_impresora.setFontName(nulo(rs->value(QStringLiteral("FontName")), kFuenteItemNuevo));
    // A null style counts as off, and CBool is not asked to convert it.
    const auto estilo = [&](const char *columna) {
        const QVariant v = rs->value(QLatin1String(columna));
        return !v.isNull() && platform::CBool(v);
    };
    m_impresora.setFontBold(estilo("FontBold"));
    m_impresora.setFontItalic(estilo("FontItalic"));
    m_impresora.setFontStrikethru(estilo("FontStrikethru"));
    m_impresora.setFontUnderline(estilo("FontUnderline"));

    ExtraCampo = enteroCorto(*rs, "Extra");
    MaxLenghtCampo = enteroCorto(*rs, "MaxLenght");
    EtiquetaCampo = nulo(rs->value(QStringLiteral("Etiqueta")), QString());
    // A label of blanks alone, such as the one given to added items, must not put blanks before
    // the value.
    if (EtiquetaCampo.trimmed().isEmpty()) EtiquetaCampo.clear();
    DecimalesCampo = enteroCorto(*rs, "Decimales");
    basFuncionesCompartidasADO::CerrarRecordset(rs);
}

void clsImpresion::ImprimirTexto(const QString &texto, std::int16_t maxLenght) {
    try {
        const double x = m_impresora.currentX(), y = m_impresora.currentY();
        // Both sides are rounded, so a fraction of a unit past the edge is let through: 1000.4 on
        // a sheet of 1000 prints.
        if (qRound64(y) > qRound64(m_impresora.altoHoja())) {
            mMainTramvale::MsgBoxTraducido(
                QStringLiteral("No se puede imprimir '") + texto.toUpper() +
                    QStringLiteral("' porque el Y supera el largo de la hoja!!") + QStringLiteral("\r\n") +
                    QStringLiteral(
                        "Cambie este valor desde el menu Herramientas, Configuracion de Comprobantes"),
                platform::MsgStyle::Exclamation);
            return;
        }
        // A second guard for callers who print without ImprimirValor: an item that is not placed,
        // an X at or past the mark, or a position at 0,0 prints nothing.
        if (!m_itemUbicado || x >= DisenoComprobante::kXNoUbicado || (x == 0 && y == 0)) return;
        // A maxLenght of 0 or less prints the whole text.
        m_impresora.printLine(maxLenght > 0 ? texto.left(maxLenght) : texto);
    } catch (const VbError &e) {
        const QString mensaje =
            QLatin1Char('<') + QString::number(e.number()) + QStringLiteral("> ") + e.description();
        mMainTramvale::MsgBoxTraducido(mensaje, platform::MsgStyle::OkOnly);
        // Errors end here, shown and logged, so the print run goes on with the next field.
        clsLog().AddLog(AccionLog::Error, QStringLiteral("frmActuFacturas.PrintText ") + mensaje);
    }
}

void clsImpresion::ImprimirValor(QString &texto, std::int32_t alineacion, bool conEtiqueta) {
    try {
        // Done before the placed test, so the caller's variable gets the label even when nothing
        // is printed.
        if (conEtiqueta) texto = sinBlancosExtremos(EtiquetaCampo + texto);
        double x = m_impresora.currentX();
        const double y = m_impresora.currentY();
        if (m_itemUbicado && x != DisenoComprobante::kXNoUbicado && !(x == 0 && y == 0)) {
            // textWidth measures in the current font, so the lookup must have set it already. At X
            // 1000 a text 300 wide starts at 700 for 1 and at 850 for 2; any other value starts at
            // 1000.
            if (alineacion == 1)
                x -= m_impresora.textWidth(texto);
            else if (alineacion == 2)
                x -= m_impresora.textWidth(texto) / 2;
            m_impresora.setCurrentX(x);
            // The width was measured on the whole text, so it is printed uncut.
            ImprimirTexto(texto, 0);
        }
        consultas::RestaurarPuntero();
    } catch (const VbError &e) {
        // The pointer is restored on this path too, before the message waits for the user.
        // ImprimirTexto handles its own VbError, so what arrives here comes from the measuring and
        // positioning around it.
        consultas::RestaurarPuntero();
        mMainTramvale::MsgBoxTraducido(e.number() == kErrorImpresora
                                           ? QStringLiteral("Hubo un error al intentar imprimir")
                                           : e.description(),
                                       platform::MsgStyle::Information);
    }
}

void clsImpresion::ImprimirCampo(const QString &clave, QString texto, std::int32_t alineacion,
                                 bool conEtiqueta) {
    try {
        PosicionarCampo(clave);
    } catch (const VbError &e) {
        // Printing after a failed lookup would use the position and font left by the previous
        // field, so the method ends here.
        ErrorState::set(e);
        return;
    }
    // texto is this method's own copy, so the label joined to it does not reach the caller.
    ImprimirValor(texto, alineacion, conEtiqueta);
}
