/*
 * Duplicates a stored voucher, header and article lines, under a new letter, point of sale, number
 * and type. CopiarComprobante gathers the request in a Copia and, inside one SentenciasEnUnidad
 * block, reads the source header, has insertarCabecera write the new one and hands the NroInterno
 * it answers to copiarLineas. The header has to come first because the lines are keyed by that
 * number. Columns travel by name, so the values the copy decides for itself are either kept out of
 * the transfer by the two lists or written again after it.
 */
#include "vouchers/clsComprobantes.h"

#include "accounts/ClaveNueva.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "common/fnGeneralesADO.h"
#include "common/fnGeneralesImportes.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QStringList>
#include <memory>

namespace {

using consultas::numero;
using platform::Currency;
using platform::VbError;
using platform::db::Recordset;

constexpr std::int32_t kTipoRemito = 11;
constexpr std::int32_t kEstadoRemitoAutomatico = 2;

// Types 10, 13, 14 and 15 live in Presupuestos and the rest fall to Facturas; the lines table is
// derived from this name by adding "_Articulos".
QString tablaDeTipo(std::int32_t tipo) {
    switch (tipo) {
        case 10:
        case 13:
        case 14:
        case 15:
            return QStringLiteral("Presupuestos");
        default:
            return QStringLiteral("Facturas");
    }
}

// Columns the copy sets itself; compared as written, letter case included. A line's own counter
// (Id) is the database's to number: the source's would clash with it.
const QStringList kPropiasCabecera{"NroInterno", "Letra", "Boca", "Numero", "Empresa", "Sucursal"};
const QStringList kPropiasLinea{"NroInterno", "IdProducto", "IdCombinacion", "Id"};

// Every other column of the source row.
void copiarColumnas(Recordset &origen, Recordset &destino, const QStringList &propias) {
    // Fields are matched by name, not by position. Both recordsets must come from the same table,
    // so that a name found in the source also exists in the destination.
    for (int i = 0; i < origen.fieldCount(); ++i) {
        const platform::db::Field &f = origen.field(i);
        if (propias.contains(f.name(), Qt::CaseSensitive)) continue;
        destino.field(f.name()).setValue(f.value());
    }
}

// What stays fixed during one copy. The source and the new voucher share tabla; an empty
// NewAfectaStock means the source's own value is kept.
struct Copia {
    std::int32_t IdComprobante;
    QString tabla;
    QString NewLetra;
    std::int16_t NewBoca;
    std::int32_t NewNumero;
    std::int32_t NewTipo;
    QString NewAfectaStock;
    bool AgregarIVAEnPrecio;
};

// The header under a new NroInterno; answers it. A duplicate key takes a fresh one, a few times.
std::int32_t insertarCabecera(const Copia &c, Recordset &origen, platform::db::Connection &db) {
    const auto &sesion = mMainTramvale::Sesion();
    const bool laAsignaElServidor = ClaveNueva::LaAsignaElServidor(db);
    // Applies only when the new voucher is a type 11 and the LetraRemitoAutomatico option has a
    // value; otherwise IdEstado stays as copied from the source.
    const bool estadoRemito =
        !fnGeneralesADO::GetOption(QStringLiteral("LetraRemitoAutomatico"), -1, -1).isEmpty() &&
        c.NewTipo == kTipoRemito;
    std::int32_t nuevo = 0;
    // The loop has no end condition of its own: it leaves by returning the key or by rethrowing. A
    // new recordset is opened on each attempt, so a rejected row is not carried into the next one.
    for (int intento = 1;; ++intento) {
        Recordset destino;
        // The condition is false for all rows, which gives an empty recordset that still has the
        // table's columns, enough for addNew.
        destino.open(QStringLiteral("SELECT * FROM ") + c.tabla + QStringLiteral(" WHERE 1=2 "), db,
                     platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
        destino.addNew();
        if (!laAsignaElServidor) {
            // The key that failed last time goes in with the request; on the first attempt it is
            // 0.
            nuevo = ClaveNueva::Proponer(c.tabla, QStringLiteral("NroInterno"), db, nuevo);
            destino.field(QStringLiteral("NroInterno")).setValue(nuevo);
        }
        destino.field(QStringLiteral("Letra")).setValue(c.NewLetra);
        destino.field(QStringLiteral("Boca")).setValue(static_cast<int>(c.NewBoca));
        destino.field(QStringLiteral("Numero")).setValue(c.NewNumero);
        destino.field(QStringLiteral("Empresa")).setValue(sesion.EmpresaActual);
        destino.field(QStringLiteral("Sucursal")).setValue(sesion.SucursalActual);
        copiarColumnas(origen, destino, kPropiasCabecera);
        // AfectaStock, IdEstado and Tipo are not in kPropiasCabecera, so copiarColumnas has just
        // filled them from the source. These assignments must stay after that call or the source's
        // values would win.
        if (!c.NewAfectaStock.isEmpty())
            destino.field(QStringLiteral("AfectaStock")).setValue(c.NewAfectaStock);
        if (estadoRemito) destino.field(QStringLiteral("IdEstado")).setValue(kEstadoRemitoAutomatico);
        destino.field(QStringLiteral("Tipo")).setValue(c.NewTipo);
        try {
            destino.update();
        } catch (const VbError &e) {
            // FueClaveDuplicada takes no argument, so the error is recorded in ErrorState before
            // asking it.
            platform::ErrorState::set(e);
            // Errors other than a duplicate key are rethrown at once. Attempts count from 1, so
            // with a limit of 3 the third duplicate would be rethrown too.
            if (!ClaveNueva::FueClaveDuplicada() || intento >= ClaveNueva::IntentosPorClaveDuplicada) throw;
            ClaveNueva::EsperarTrasDuplicado(intento);
            continue;
        }
        // When the server numbers the row, the key is known only after update has succeeded.
        return laAsignaElServidor ? ClaveNueva::AsignadaPorElServidor(db) : nuevo;
    }
}

// Copies the article lines of the source to the header just inserted, whose key is nuevo; a source
// without lines leaves the copy without lines.
void copiarLineas(const Copia &c, std::int32_t nuevo, platform::db::Connection &db) {
    const QString lineas = c.tabla + QStringLiteral("_Articulos");
    Recordset origen;
    origen.open(QStringLiteral("SELECT * FROM ") + lineas + QStringLiteral(" WHERE ") +
                    QStringLiteral("NroInterno") + QStringLiteral(" = ") + numero(c.IdComprobante),
                db);
    // Lines left under the new number by an earlier failure are not the copy's.
    if (!SentenciasEnUnidad::EjecutarMostrandoError(QStringLiteral("DELETE FROM ") + lineas +
                                                    QStringLiteral(" WHERE ") + QStringLiteral("NroInterno") +
                                                    QStringLiteral(" = ") + numero(nuevo)))
        throw VbError(platform::ErrorState::number(), platform::ErrorState::description());
    Recordset destino;
    destino.open(QStringLiteral("SELECT * FROM ") + lineas + QStringLiteral(" WHERE ") +
                     QStringLiteral("NroInterno") + QStringLiteral(" = ") + numero(nuevo),
                 db, platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
    for (; !origen.EOF_(); origen.moveNext()) {
        destino.addNew();
        destino.field(QStringLiteral("NroInterno")).setValue(nuevo);
        destino.field(QStringLiteral("IdProducto")).setValue(origen.value(QStringLiteral("IdProducto")));
        destino.field(QStringLiteral("IdCombinacion"))
            .setValue(origen.value(QStringLiteral("IdCombinacion")));
        copiarColumnas(origen, destino, kPropiasLinea);
        // Runs after copiarColumnas because it replaces the PRECIO and Importe copied there. Both
        // amounts are computed from the source line, with that line's own Alic_IVA.
        if (c.AgregarIVAEnPrecio) {
            const Currency alicuota =
                consultas::monedaDe(origen.value(QStringLiteral("Alic_IVA")), QStringLiteral("0"));
            for (const QString &columna : {QStringLiteral("PRECIO"), QStringLiteral("Importe")}) {
                const Currency neto = consultas::monedaDe(origen.value(columna), QStringLiteral("0"));
                destino.field(columna).setValue(fnGenerales::ImporteConIVA(neto, alicuota).toVariant());
            }
        }
        destino.update();
    }
}

}  // namespace

// Answers the NroInterno of the copy, or 0 when nothing was copied. ComprobantesGenerados is
// assigned only on success, and the assignment replaces whatever text it held.
std::int32_t clsComprobantes::CopiarComprobante(std::int32_t IdComprobante, std::int32_t Tipo,
                                                const QString &NewLetra, std::int16_t NewBoca,
                                                std::int32_t NewNumero, std::int32_t NewTipo,
                                                const QString &NewAfectaStock, std::int16_t /*Moneda*/,
                                                Currency /*MonedaCotizacion*/, bool AgregarIVAEnPrecio,
                                                bool MostrarNroCompGenerado, QString &ComprobantesGenerados) {
    if (NewTipo == 0) NewTipo = Tipo;
    // Letter A, point of sale 1 and number 1234 give the type's text followed by " A
    // 0001-00001234".
    const QString descripcion = basVornCommon::TipoComprobanteTexto(static_cast<short>(NewTipo), false) +
                                QLatin1Char(' ') + NewLetra + QLatin1Char(' ') +
                                platform::Format(NewBoca, QStringLiteral("0000")) + QLatin1Char('-') +
                                platform::Format(NewNumero, QStringLiteral("00000000"));
    // Types 8 and 9 are not copied; the call ends before touching the database.
    if (Tipo == 8 || Tipo == 9) return 0;

    // The table follows the source's Tipo, not NewTipo, since the source row has to be found
    // there.
    const Copia copia{IdComprobante, tablaDeTipo(Tipo), NewLetra,       NewBoca,
                      NewNumero,     NewTipo,           NewAfectaStock, AgregarIVAEnPrecio};
    std::int32_t nuevo = 0;
    const bool hecho = SentenciasEnUnidad::Ejecutar({[&] {
        platform::db::Connection &db = data::ConexionPrincipalAbierta();
        Recordset origen;
        origen.open(QStringLiteral("SELECT * FROM ") + copia.tabla + QStringLiteral(" WHERE ") +
                        QStringLiteral("NroInterno") + QStringLiteral(" = ") + numero(IdComprobante),
                    db);
        if (origen.EOF_()) return false;  // nothing to copy: no header of loose columns
        nuevo = insertarCabecera(copia, origen, db);
        copiarLineas(copia, nuevo, db);
        return true;
    }});
    if (!hecho) return 0;
    ComprobantesGenerados = descripcion;
    if (MostrarNroCompGenerado) mMainTramvale::MsgBoxTraducido(descripcion, platform::MsgStyle::Information);
    return nuevo;
}
