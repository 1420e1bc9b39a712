// The item lines: headings one line below their keys, then each stored line one line lower; the
// same pass sums the lines for the totals and the VAT table.
#include "common/ConsultasComunes.h"
#include "common/basVornCommonDecimales.h"
#include "common/fnGeneralesADO.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/printer/Impresora.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "printing/CamposImpresion.h"
#include "printing/DesgloseIVA.h"
#include "printing/GruposCampos.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

using campos::importe;
using campos::imprimirCortado;
using campos::proteger;
using campos::valor;
using platform::Currency;
using platform::db::Recordset;

namespace {

// Extra codes of the DESCRIPCION item: the first puts the names of category and subcategory before
// the detail, the second cuts a long text instead of wrapping it.
constexpr int kConRubros = 100;
constexpr int kCortarDescripcion = 102;
// Two distances in twips: the first is how far each piece of a wrapped description pushes the
// following lines down, the second the gap added between the pieces themselves.
constexpr double kPasoContinuacion = 240;
constexpr double kSeparacionPiezas = 100;

platform::db::Connection &conexion() {
    return *mMainTramvale::Sesion().ConexionPrincipal;
}

// Printing state of the item lines of one copy. The layout gives each column a single position;
// desplazamiento is the distance from there down to the current line, and it only grows.
class Bloque {
public:
    explicit Bloque(ContextoImpresion &c) : ctx(c), desplazamiento(c.espacioEntreLineas) {}

    ContextoImpresion &ctx;
    // Starts at one line spacing, which is where the headings print.
    double desplazamiento;
    // Opened when the caller supplies no category list, and kept here for the remaining lines.
    std::unique_ptr<Recordset> rubrosPropios;
    // Until it is computed it runs from 0 to 1e9, a body in which any real line fits.
    DisenoComprobante::CuerpoDiseno cuerpo;
    // Stored lines left out for lack of room.
    int omitidas = 0;

    // The next line, one spacing lower, still ends above the first item under the body.
    bool cabe() const {
        // One spacing takes the shift to the next line and the other is that line's height. With a
        // top of 3000, a shift of 210 and a spacing of 210, the line starts at 3420 and ends at
        // 3630, so it fits if the body reaches 3630.
        return cuerpo.arriba + desplazamiento + 2.0 * ctx.espacioEntreLineas <= cuerpo.abajo;
    }

    clsImpresion &motor() { return ctx.motor; }

    // Positions the key and moves it down to the current line.
    void posicionar(const QString &clave) {
        // Positioning goes back to the layout's Y each time, so the shift is added to a fixed base
        // and does not pile up from column to column.
        motor().PosicionarCampo(clave);
        ctx.impresora.setCurrentY(ctx.impresora.currentY() + desplazamiento);
    }
    void imprimir(const QString &clave, QString texto, int alineacion, bool conEtiqueta = false) {
        proteger([&] {
            posicionar(clave);
            motor().ImprimirValor(texto, alineacion, conEtiqueta);
        });
    }

    Recordset &rubros() {
        if (ctx.parametros.rubros) return *ctx.parametros.rubros;
        // Opened on first use only: a layout that prints no categories never runs this query.
        if (!rubrosPropios) {
            rubrosPropios = std::make_unique<Recordset>();
            rubrosPropios->open(QStringLiteral("SELECT * FROM Rubros") + QStringLiteral(" ORDER BY IdRubro"),
                                conexion());
        }
        return *rubrosPropios;
    }
    QString nombreRubro(const QString &id) {
        // An id without a category gives an empty name, not an error.
        Recordset &r = rubros();
        return basFuncionesCompartidasADO::BuscarRegistro(&r, QStringLiteral("IdRubro = ") + id)
                   ? valor(r, "Nombre")
                   : QString();
    }

    // The alignments match those of the values in columnas and descripcion, so headings and
    // figures share the same edge.
    void encabezados() {
        const std::pair<const char *, int> claves[] = {{"PRODUCTO", 0}, {"CANTIDAD", 1}, {"DESCRIPCION", 0},
                                                       {"BON", 1},      {"PRECIO", 1},   {"IMPORTE", 1}};
        for (const auto &[clave, alineacion] : claves)
            proteger([&] {
                motor().PosicionarCampo(QLatin1String(clave));
                // Bold is set after the positioning, so it applies to this heading.
                ctx.impresora.setFontBold(true);
                ctx.impresora.setCurrentY(ctx.impresora.currentY() + desplazamiento);
                // An empty value with the label switched on prints just the label, which is the
                // heading.
                QString vacio;
                motor().ImprimirValor(vacio, alineacion, true);
            });
    }

    // The printed lines' sum; the VAT and the totals come from the voucher's stored amounts.
    void sumar(Recordset &linea) {
        proteger([&] { ctx.subtotalItems += importe(linea, "Importe"); });
    }

    void columnas(Recordset &linea, const QString &codigo) {
        const Currency precio = importe(linea, "PRECIO");
        imprimir(QStringLiteral("PRODUCTO"), codigo, 0);
        imprimir(QStringLiteral("CANTIDAD"), valor(linea, "Cantidad", 0), 1);
        proteger([&] {
            // A written discount wins over the number; without one, 7.5 prints as "7.50".
            QString bon = valor(linea, "DescuentoTexto");
            if (bon.isEmpty())
                bon = platform::Format(platform::CCur(valor(linea, "Descuento", 0)), QStringLiteral("#0.00"));
            posicionar(QStringLiteral("BON"));
            motor().ImprimirValor(bon, 1, false);
        });
        if (!precio.isZero())
            imprimir(QStringLiteral("PRECIO"), platform::Format(precio, basVornCommon::FormatoPrecio()), 1);
        // Worked out in a block of its own because two fields below use it; if a conversion fails
        // it stays at zero. A price of 200, a quantity of 3 and a 10 percent discount give 600
        // less 60, so 540.
        Currency monto;
        proteger([&] {
            const Currency cantidad = platform::CCur(valor(linea, "Cantidad", 1));
            monto = precio * cantidad;
            monto = monto - monto * importe(linea, "Descuento") / 100;
        });
        proteger([&] {
            const Currency cantidad = platform::CCur(valor(linea, "Cantidad", 1));
            // Checked before positioning, so a line with no quantity leaves this column out. In
            // the example above, 540 over 3 gives 180.
            if (cantidad.isZero()) throw platform::VbError(11, QStringLiteral("División por cero"));
            const Currency unitario = monto / cantidad;
            posicionar(QStringLiteral("PRECIO_CON_BONIFICACION"));
            // The number of decimals comes from the item: 2 gives a mask ending in "0.00", while 0
            // or less prints the figure without a mask.
            const QString texto =
                motor().DecimalesCampo <= 0
                    ? platform::CStr(unitario)
                    : platform::Format(unitario, QStringLiteral("##########,##0.") +
                                                     QString(motor().DecimalesCampo, QLatin1Char('0')));
            QString conEtiqueta = texto;
            // Aligned to the right by the width of the figure alone, before the label is added. An
            // unplaced item keeps its X, so the subtraction cannot pull it back onto the page.
            if (ctx.impresora.currentX() < DisenoComprobante::kXNoUbicado)
                ctx.impresora.setCurrentX(ctx.impresora.currentX() - ctx.impresora.textWidth(texto));
            motor().ImprimirValor(conEtiqueta, 0, true);
        });
        // The stored Importe decides only whether the column prints; the figure shown is the one
        // worked out above from price, quantity and discount.
        if (!importe(linea, "Importe").isZero())
            imprimir(QStringLiteral("IMPORTE"), platform::Format(monto, basVornCommon::FormatoGeneral()), 1);
    }

    void descripcion(Recordset &linea, Recordset &producto) {
        proteger([&] {
            posicionar(QStringLiteral("DESCRIPCION"));
            // Both values belong to the item just positioned, so they are copied before anything
            // else can position another one.
            const int extra = motor().ExtraCampo;
            const int largo = motor().MaxLenghtCampo;
            QString prefijo;
            if (extra == kConRubros)
                prefijo = nombreRubro(valor(producto, "Rubro", 0)) + QLatin1Char(' ') +
                          nombreRubro(valor(producto, "SubRubro", 0));
            QString texto = prefijo + valor(linea, "Detalle");
            // The positioning above moved Y; the pieces start from there.
            if (largo >= texto.size() || largo < 1 || extra == kConRubros || extra == kCortarDescripcion) {
                if (extra == kCortarDescripcion)
                    imprimirCortado(motor(), texto, largo);
                else
                    motor().ImprimirValor(texto, 0, false);
                return;
            }
            // Each piece starts again at this X, since printing moves it.
            const double x = ctx.impresora.currentX();
            const QStringList piezas = campos::renglones(texto, largo);
            for (const QString &pieza : piezas) {
                ctx.impresora.setCurrentX(x);
                motor().ImprimirTexto(pieza, 0);
                ctx.impresora.setCurrentY(ctx.impresora.currentY() + kSeparacionPiezas);
            }
            // Three pieces push the next line down by 720 on top of its normal spacing. The
            // description has to stay the last column printed, because raising the shift earlier
            // would lower the remaining columns of the same line.
            desplazamiento += double(piezas.size()) * kPasoContinuacion;
        });
    }

    void imprimirLinea(Recordset &linea) {
        Recordset producto;
        producto.open(QStringLiteral("SELECT * FROM Productos") + QStringLiteral(" WHERE IdProducto = ") +
                          consultas::numero(platform::CLng(valor(linea, "IdProducto", 0))) +
                          QStringLiteral(" ORDER BY IdProducto"),
                      conexion());
        // A line whose product no longer exists is skipped without taking up space or counting as
        // left out.
        if (producto.EOF_()) return;
        // Once a line does not fit above the totals, neither do the ones after it.
        if (omitidas > 0 || !cabe()) {
            ++omitidas;
            return;
        }
        // Raised before printing: with a spacing of 210 the headings are at 210 and the first line
        // at 420. The sum comes after the test for room, so lines left out do not enter the
        // subtotal.
        desplazamiento += ctx.espacioEntreLineas;
        sumar(linea);
        QString codigo = valor(producto, "Numero");
        proteger([&] {
            // The option is read only for a line that has a combination. Code 1520 with
            // combination 3 prints as "1520-3" when it is "S".
            const std::int32_t combinacion = platform::CLng(valor(linea, "IdCombinacion", 0));
            if (combinacion != 0 && fnGeneralesADO::GetOption(QStringLiteral("ProductosCombinaciones"), -1,
                                                              -99) == QLatin1String("S"))
                codigo += QLatin1Char('-') + QString::number(combinacion);
        });
        // A line without a price prints just its description when the voucher asks for that; a
        // priced line always gets its columns.
        if (!importe(linea, "PRECIO").isZero() || !ctx.imprimeSoloDescripcion) columnas(linea, codigo);
        descripcion(linea, producto);
    }
};

}  // namespace

// Prints one copy's lines with a fresh Bloque, so the shift and the count of left-out lines start
// over for each copy.
void GrupoItems(ContextoImpresion &ctx) {
    Bloque b(ctx);
    proteger([&] {
        // The bottom used when no item limits the body is the sheet height less the top margin,
        // since item positions do not include that margin.
        b.cuerpo = DisenoComprobante::Cuerpo(ctx.nroDiseno, ctx.parametros.filtroEmpresaSucursal,
                                             ctx.copiaActual, ctx.altoHoja - ctx.margenTop);
    });
    b.encabezados();
    Recordset lineas;
    lineas.open(QStringLiteral("SELECT * FROM Facturas_Articulos") + QStringLiteral(" WHERE NroInterno = ") +
                    consultas::numero(ctx.nroInterno) + QStringLiteral(" ORDER BY ID"),
                conexion());
    // Moving to the next row is part of the loop itself, so a line that returns early still lets
    // the loop advance.
    for (; !lineas.EOF_(); lineas.moveNext()) proteger([&] { b.imprimirLinea(lineas); });
    // The copies repeat the same lines, so the highest count is kept, not the sum: 2 in one copy
    // and 3 in another give 3.
    ctx.lineasOmitidas = std::max(ctx.lineasOmitidas, b.omitidas);
}

void GrupoSumasItems(ContextoImpresion &ctx) {
    // Without the voucher's amounts the field is left out. The amount printed is already in the
    // context; this group does not compute it from the lines.
    if (!ctx.importes) return;
    ctx.motor.ImprimirCampo(QStringLiteral("IVANOINSC"),
                            platform::Format(ctx.ivaNoInscriptoItems, basVornCommon::FormatoGeneral()));
}
