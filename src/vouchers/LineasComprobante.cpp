#include "vouchers/LineasComprobante.h"

#include "common/ConsultasComunes.h"
#include "data/basFuncionesCompartidasValores.h"
#include "dispatches/clsDespachos.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/DespachosComprobante.h"
#include "vouchers/FilasNuevas.h"
#include "vouchers/ServirEventos.h"
#include "vouchers/ValoresDeLinea.h"
#include "vouchers/clsComprobantes.h"

#include <array>

namespace grabacion {

namespace {

using mMainTramvale::Sesion;
using platform::Currency;

// A number the grid keeps as text ("2,5"); empty reads 0.
Currency numeroDeTexto(const QString &texto) {
    return texto.trimmed().isEmpty() ? Currency() : platform::CCur(texto);
}

// The values one line row receives, from a grid row or from the line list.
struct ValoresLinea {
    std::int32_t IdProducto = 0;
    std::int32_t IdCombinacion = 0;
    QString Detalle;
    Currency Unidad;
    Currency Cantidad;
    Currency PRECIO;
    Currency Descuento;
    QString DescuentoTexto;
    Currency Importe;
    Currency Unidad_1;
    Currency Comision;
    IvaDeLinea iva;
};

ValoresLinea desdeRenglon(const RenglonGrillaDespachos &r, const ContextoGrabacion &ctx) {
    const clsComprobantes &c = ctx.comprobante;
    return {r.IdProducto,
            r.IdCombinacion,
            r.Descripcion,
            numeroDeTexto(r.Unidad),
            r.Cant,
            r.Precio,
            r.Bon,
            platform::CStr(r.Bon),
            ImporteDeRenglon(r.Precio, r.Cant, r.Bon),
            numeroDeTexto(r.Unidad_1),
            r.Comision,
            IvaDeLaLinea(c.Tipo, c.Letra(), ctx.preparacion.CalculaIVA, numeroDeTexto(r.IVAVentas),
                         r.GNEVENTAS, numeroDeTexto(r.IVACompras), r.GNECompras)};
}

IvaDeLinea ivaDelItem(const clsComprobantesItems &i, const ContextoGrabacion &ctx) {
    const clsComprobantes &c = ctx.comprobante;
    return IvaDeLaLinea(c.Tipo, c.Letra(), ctx.preparacion.CalculaIVA, i.IVAVentas, i.GNEVENTAS(),
                        i.IVACompras, i.GNECompras());
}

ValoresLinea desdeItem(const clsComprobantesItems &i, const ContextoGrabacion &ctx) {
    return {i.IdProducto, i.IdCombinacion,
            i.Detalle,    i.Unidad,
            i.Cantidad,   i.PRECIO,
            i.Descuento,  basFuncionesCompartidas::NullDefault(i.DescuentoTexto, QString()),
            i.Importe(),  i.Unidad_1,
            i.Comision,   ivaDelItem(i, ctx)};
}

// How many of the object's lines fall in the output voucher's range.
size_t lineasDelRango(const ContextoGrabacion &ctx) {
    const int ultimo = std::min(ctx.ultimoIndice, ctx.comprobante.UltimoIndice());
    return size_t(std::max(0, ultimo - ctx.primerIndice + 1));
}

// The output voucher's line rows, kept and sent together by terminar(), before the hooks of each
// line run in order: every line is in the table when its hooks run, and nothing reads the
// voucher's lines before they are all there.
class EscritorLineas {
public:
    explicit EscritorLineas(ContextoGrabacion &ctx)
        : m_ctx(ctx), m_filas(ctx.db2, ctx.tabla + QStringLiteral("_Articulos"), nombres()) {}
    // The hooks of a grid row pass their failures over; those of a listed line reach the caller.
    void escribir(const ValoresLinea &v, const clsComprobantesItems *item, bool desdeGrilla) {
        m_filas.nueva();
        m_filas.poner(NroInterno, m_ctx.NroInterno);
        m_filas.poner(IdProducto, v.IdProducto);
        m_filas.poner(IdCombinacion, v.IdCombinacion);
        m_filas.poner(Detalle, v.Detalle);
        m_filas.poner(DescuentoTexto, v.DescuentoTexto);
        m_filas.poner(GNE, v.iva.GNE);
        m_filas.poner(Cuenta_IVA, QString());
        const std::pair<Columna, Currency> importes[] = {
            {Unidad, v.Unidad},   {Cantidad, v.Cantidad}, {PRECIO, v.PRECIO},     {Descuento, v.Descuento},
            {Importe, v.Importe}, {Unidad_1, v.Unidad_1}, {Comision, v.Comision}, {Alic_IVA, v.iva.Alic_IVA}};
        for (const auto &[columna, importe] : importes) m_filas.poner(columna, importe);
        // The row holds its values as a read would give them.
        if (m_ctx.lineasEscritas)
            m_ctx.lineasEscritas->push_back(
                {m_filas.valor(GNE), m_filas.valor(Importe), m_filas.valor(Alic_IVA)});
        m_escritas.push_back(
            {{v.IdProducto, v.IdCombinacion, v.Detalle, v.Cantidad, v.PRECIO, v.Importe, item, desdeGrilla},
             v.iva.Alic_IVA});
    }
    // Room for the lines a voucher is known to have.
    void reservar(size_t lineas) {
        m_filas.reservar(lineas);
        m_escritas.reserve(lineas);
        if (m_ctx.lineasEscritas) m_ctx.lineasEscritas->reserve(m_ctx.lineasEscritas->size() + lineas);
    }
    // The lines written, the hooks of each, and what the hooks left for after the last line.
    void terminar() {
        m_filas.enviar();
        const auto &ganchos = m_ctx.comprobante.Pasos.GanchosDeLinea;
        for (const Escrita &e : m_escritas) {
            m_ctx.alicuotaLinea = e.alicuota;
            if (!ganchos) continue;
            if (!e.linea.desdeGrilla) {
                ganchos(m_ctx, e.linea);
                continue;
            }
            try {
                ganchos(m_ctx, e.linea);
            } catch (const platform::VbError &) {
                // The line and the voucher stay as they are.
            }
        }
        const auto &tras = m_ctx.comprobante.Pasos.TrasLasLineas;
        if (tras) tras(m_ctx);
    }

private:
    struct Escrita {
        LineaGrabada linea;
        Currency alicuota;
    };
    // The columns a line row sets.
    enum Columna : size_t {
        NroInterno,
        IdProducto,
        IdCombinacion,
        Detalle,
        Unidad,
        Cantidad,
        PRECIO,
        Descuento,
        DescuentoTexto,
        Importe,
        Unidad_1,
        Comision,
        Alic_IVA,
        GNE,
        Cuenta_IVA,
        kCuantas
    };
    static std::span<const QString> nombres() {
        static const std::array<QString, kCuantas> n = {
            "NroInterno", "IdProducto", "IdCombinacion",  "Detalle", "Unidad",   "Cantidad",
            "PRECIO",     "Descuento",  "DescuentoTexto", "Importe", "Unidad_1", "Comision",
            "Alic_IVA",   "GNE",        "Cuenta_IVA"};
        return n;
    }
    ContextoGrabacion &m_ctx;
    FilasNuevas m_filas;
    std::vector<Escrita> m_escritas;
};

SalidaPaso lineasConDespachos(ContextoGrabacion &ctx, DespachosDeGrabacion &despachos) {
    const SalidaPaso asignacion = AsignarDespachos(ctx);
    if (asignacion != SalidaPaso::Seguir) return asignacion;
    clsComprobantes &c = ctx.comprobante;
    const auto enRango = [&](int i) { return i <= ctx.ultimoIndice && i <= c.UltimoIndice(); };
    try {
        // The grid rows of the voucher's lines, read and marked as its own at once.
        std::vector<std::int32_t> contadores;
        for (int i = ctx.primerIndice; enRango(i); ++i)
            if (const auto asignada = despachos.renglones.find(i);
                asignada != despachos.renglones.end() && c.items(i))
                contadores.insert(contadores.end(), asignada->second.begin(), asignada->second.end());
        const std::vector<RenglonGrillaDespachos> renglones =
            despachos.despachos->LeerRenglonesGrilla(contadores, ctx.NroInterno);
        auto siguiente = renglones.begin();
        EscritorLineas escritor(ctx);
        for (int i = ctx.primerIndice; enRango(i); ++i) {
            const clsComprobantesItems *item = c.items(i);
            if (!item) continue;
            const auto asignada = despachos.renglones.find(i);
            if (asignada == despachos.renglones.end()) {
                escritor.escribir(desdeItem(*item, ctx), item, true);
                continue;
            }
            for (std::size_t n = 0; n < asignada->second.size(); ++n) {
                // A row the grid no longer holds.
                if (siguiente == renglones.end()) return SalidaPaso::Deshacer;
                escritor.escribir(desdeRenglon(*siguiente++, ctx), item, true);
            }
        }
        escritor.terminar();
    } catch (const platform::VbError &e) {
        // Never a voucher without the lines it was given.
        platform::ErrorState::set(e);
        return SalidaPaso::Deshacer;
    }
    return SalidaPaso::Seguir;
}

SalidaPaso lineasDeLaLista(ContextoGrabacion &ctx) {
    clsComprobantes &c = ctx.comprobante;
    if (!c.items(ctx.primerIndice)) {
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral(
                "Esta intentando dividir un comprobante por mayor y menor, pero al tener una sola cantidad "
                "da error ya que no se puede dividir y que quede un numero entero ya que el resultado "
                "seria 0,50. Verifique que el comprobante original tengan cantidades superiores a 1 para "
                "poder dividirlas por partes enteras"),
            platform::MsgStyle::Exclamation, QString());
        return SalidaPaso::Seguir;
    }
    EscritorLineas escritor(ctx);
    escritor.reservar(lineasDelRango(ctx));
    for (int i = ctx.primerIndice; i <= ctx.ultimoIndice; ++i) {
        ServirEventos();
        if (i > c.UltimoIndice()) break;
        const clsComprobantesItems *item = c.items(i);
        if (item) escritor.escribir(desdeItem(*item, ctx), item, false);
    }
    escritor.terminar();
    return SalidaPaso::Seguir;
}

}  // namespace

std::optional<std::vector<vouchers::LecturaComprobante::Linea>> LineasPrevistas(ContextoGrabacion &ctx) {
    const clsComprobantes &c = ctx.comprobante;
    // The grid's rows are known only when they are taken; a stored voucher keeps lines of its own.
    if (DespachosDe(ctx) || ctx.argumentos.blnEliminaItems || !c.items(ctx.primerIndice)) return std::nullopt;
    std::vector<vouchers::LecturaComprobante::Linea> lineas;
    lineas.reserve(lineasDelRango(ctx));
    for (int i = ctx.primerIndice; i <= ctx.ultimoIndice && i <= c.UltimoIndice(); ++i)
        if (const clsComprobantesItems *item = c.items(i)) {
            IvaDeLinea iva = ivaDelItem(*item, ctx);
            lineas.push_back({std::move(iva.GNE), item->Importe().toVariant(), iva.Alic_IVA.toVariant()});
        }
    return lineas;
}

SalidaPaso BorrarLineas(ContextoGrabacion &ctx) {
    if (ctx.argumentos.blnEliminaItems)
        ctx.db2.execute(QStringLiteral("DELETE FROM ") + ctx.tabla + QStringLiteral("_Articulos") +
                        QStringLiteral(" WHERE NroInterno = ") + consultas::numero(ctx.NroInterno));
    return SalidaPaso::Seguir;
}

SalidaPaso Lineas(ContextoGrabacion &ctx) {
    // Failures passed over before the lines belong to the header's own columns.
    platform::ErrorState::clear();
    // A new header has no lines but these.
    if (ctx.nuevo) ctx.lineasEscritas.emplace();
    if (DespachosDeGrabacion *despachos = DespachosDe(ctx)) return lineasConDespachos(ctx, *despachos);
    return lineasDeLaLista(ctx);
}

}  // namespace grabacion
