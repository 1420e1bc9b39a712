/*
 * Works out how much of a voucher is still to be delivered and which vouchers come before or after
 * it. Both questions rest on the link texts in Anterior and Siguiente, built from a type prefix
 * and a NroInterno, and on the tables Facturas and Presupuestos with their "_Articulos" lines.
 * ComprobanteDescargadoXCompleto groups a voucher's lines by product and asks
 * ItemPendienteDeDescargar for each group, while SiguienteAnterior reads one link and turns it
 * into readable text. Local ini settings can narrow the lines that count to products holding a
 * given custom field value.
 */
#include "vouchers/clsDescargarCantDeComprobante.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonCodigos.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/EnlaceComprobante.h"

#include <limits>
#include <map>
#include <utility>
#include <vector>

using consultas::Consulta;
using consultas::numero;
using platform::Currency;
namespace Enlace = EnlaceComprobante;

namespace {

const QString ClaveCalculo = QStringLiteral("CalculoParaDescargaDeCantidades");
const QString ClaveIdComodin = QStringLiteral("CalculoDescargaDeCantidades_IdComodinProducto");
const QString ClaveValor = QStringLiteral("CalculoDescargaDeCantidades_Valor");
const QString ClaveSoloAlImprimir = QStringLiteral("FormulaSoloAlImprimirCompAdicional");

const QString TextoTransferido = QStringLiteral("Transferido a otra Sucursal");
const QString TextoInconsistencia = QStringLiteral("Inconsistencia");

// Only a capital "S" turns a setting on; a key that is absent is read with an empty default and so
// counts as off.
bool esSi(const QString &clave) {
    return mMainTramvale::LeerIniLocal(clave, QString()) == QLatin1String("S");
}

// The filter's field id. Only a whole number counts; any other text leaves the filter off.
std::int32_t idComodinFiltro() {
    bool entero = false;
    // Parsed in 64 bits and then checked against the 32-bit range, so a huge number is refused
    // instead of wrapping. "12" gives 12, while "12.5", "abc" and "-3" give 0, which the callers
    // take as no filter.
    const qlonglong id =
        mMainTramvale::LeerIniLocal(ClaveIdComodin, QStringLiteral("0")).trimmed().toLongLong(&entero);
    return entero && id > 0 && id <= std::numeric_limits<std::int32_t>::max() ? std::int32_t(id) : 0;
}

// The value goes through SqlQuote because link texts and ini values are placed directly in the SQL
// string; the column name is inserted as given.
QString igualA(const QString &columna, const QString &valor) {
    return columna + QStringLiteral(" = ") + platform::db::SqlQuote::text(valor);
}

// Sum over no matching lines still yields one row, holding NULL, which is why "0" is passed as the
// fallback besides the check for an empty result.
Currency cantidadSumada(const QString &sql) {
    Consulta suma(sql);
    return suma.vacia() ? Currency()
                        : consultas::monedaDe(suma.valor(QStringLiteral("Cantidad")), QStringLiteral("0"));
}

// The quantity of the product in the lines of the vouchers of a header table made from the origin.
Currency cantidadDescargada(const QString &tabla, const QString &enlace, std::int32_t idProducto,
                            std::int32_t idCombinacion) {
    // Descendants are recognised by the header's Anterior being equal to the origin's link text;
    // their lines are then narrowed to the same product and combination.
    return cantidadSumada(
        QStringLiteral("SELECT Sum(art.Cantidad) AS Cantidad FROM ") + tabla + QStringLiteral(" cab, ") +
        tabla + QStringLiteral("_Articulos art WHERE cab.NroInterno = art.NroInterno AND ") +
        igualA(QStringLiteral("cab.Anterior"), enlace) + QStringLiteral(" AND art.IdProducto = ") +
        numero(idProducto) + QStringLiteral(" AND art.IdCombinacion = ") + numero(idCombinacion));
}

// How the vouchers at the other end of a link are written.
struct Formato {
    bool detalleCompleto;
    bool mostrarCeros;
};

// Type, letter, point of sale and number of the current row: "F/V A 0001-00001234".
QString tipoLetraNumero(Consulta &fila, bool mostrarCeros) {
    const short tipo = short(consultas::enteroDe(fila.valor(QStringLiteral("Tipo")), QStringLiteral("-1")));
    const long boca = consultas::enteroDe(fila.valor(QStringLiteral("Boca")), QStringLiteral("0"));
    const long numeroComprobante =
        consultas::enteroDe(fila.valor(QStringLiteral("Numero")), QStringLiteral("0"));
    // Without leading zeros the point of sale and number in the example above would read "1-1234".
    return basVornCommon::TipoComprobanteTexto(tipo, false) + QStringLiteral(" ") +
           basFuncionesCompartidas::NullDefault(fila.valor(QStringLiteral("Letra")), QStringLiteral(" ")) +
           QStringLiteral(" ") +
           (mostrarCeros ? platform::Format(boca, QStringLiteral("0000")) : QString::number(boca)) +
           QStringLiteral("-") +
           (mostrarCeros ? platform::Format(numeroComprobante, QStringLiteral("00000000"))
                         : QString::number(numeroComprobante));
}

// The short form carries the number alone: 1234 becomes "00001234;" with zeros and "1234;"
// without.
QString entradaDeLista(Consulta &fila, const Formato &formato) {
    if (formato.detalleCompleto) return tipoLetraNumero(fila, formato.mostrarCeros) + QStringLiteral(";");
    const long numeroComprobante =
        consultas::enteroDe(fila.valor(QStringLiteral("Numero")), QStringLiteral("0"));
    return (formato.mostrarCeros ? platform::Format(numeroComprobante, QStringLiteral("00000000"))
                                 : QString::number(numeroComprobante)) +
           QStringLiteral(";");
}

// The text of several vouchers together with what a caller needs to tell a single match from many;
// nroInterno stays -1 while nothing has been listed.
struct Lista {
    QString texto;
    int cantidad = 0;
    std::int32_t nroInterno = -1;  // of the last voucher listed
};

// The vouchers of the table under the condition, in the order they were made, each entry ending
// with ";".
Lista listar(const QString &tabla, const QString &condicion, const Formato &formato) {
    Consulta filas(QStringLiteral("SELECT NroInterno, Tipo, Letra, Boca, Numero FROM ") + tabla +
                   QStringLiteral(" WHERE ") + condicion + QStringLiteral(" ORDER BY NroInterno"));
    Lista lista;
    // Moving rs also moves the row that filas.valor reads, so entradaDeLista sees the current
    // voucher without being given it.
    for (auto &rs = filas.rs(); !rs.EOF_(); rs.moveNext()) {
        lista.texto += entradaDeLista(filas, formato);
        lista.nroInterno =
            consultas::enteroDe(filas.valor(QStringLiteral("NroInterno")), QStringLiteral("0"));
        ++lista.cantidad;
    }
    return lista;
}

QString porNroInterno(std::int32_t nroInterno) {
    return QStringLiteral("NroInterno = ") + numero(nroInterno);
}

// The one voucher a link names by number: its text, or "Inconsistencia" when it does not exist.
std::int32_t unComprobante(const QString &tabla, std::int32_t nroInterno, bool mostrarCeros, QString &texto) {
    Consulta fila(QStringLiteral("SELECT Tipo, Letra, Boca, Numero FROM ") + tabla +
                  QStringLiteral(" WHERE ") + porNroInterno(nroInterno));
    if (fila.vacia()) {
        texto = TextoInconsistencia;
        return -1;
    }
    texto = tipoLetraNumero(fila, mostrarCeros);
    return nroInterno;
}

// The letter an origin of Presupuestos writes in the Siguiente of a voucher made from one of this
// type (step back from a cancelled or processed quotation or order).
QString letraSiguientePara(long tipo) {
    switch (tipo) {
        case 13:
        case 15:
            return QStringLiteral("P");
        case 10:
        case 14:
            return QStringLiteral("C");
        case 0:
        case 1:
            return QStringLiteral("F");
        case 11:
        case 16:
            return QStringLiteral("R");
        // Other types, including the -1 used when Tipo has no value, get no letter.
        default:
            return QString();
    }
}

}  // namespace

// The setting is read once here, so a later change in the ini is seen only by objects built
// afterwards.
clsDescargarCantDeComprobante::clsDescargarCantDeComprobante()
    : m_blnCalculoParaDescargaDeCantidades(esSi(ClaveCalculo)) {}

// Original quantity of a product and combination less what its descendants in both tables already
// took. With 10 on the origin, 6 in Facturas and 3 in Presupuestos the answer is 1. It can be
// negative: 10 less 12 gives -2, and callers must allow for that.
Currency clsDescargarCantDeComprobante::ItemPendienteDeDescargar(
    std::int32_t TipoComp, std::int32_t NroInternoFactura, std::int32_t IdProducto,
    std::int32_t IdCombinacion, Currency CantidadQueSeQuiereDescargar, const QString &strTabla) {
    const QString &tabla = Enlace::TablaComprobantes(strTabla);
    const QString enlace =
        Enlace::Texto(GetPrefijoTipoCompParaDescarga(std::int16_t(TipoComp)), NroInternoFactura);
    Currency pendiente;
    {
        Consulta origen(QStringLiteral("SELECT Sum(Cantidad) AS Cantidad FROM ") + tabla +
                        QStringLiteral("_Articulos WHERE NroInterno = ") + numero(NroInternoFactura) +
                        QStringLiteral(" AND IdProducto = ") + numero(IdProducto) +
                        QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion));
        // NULL means the origin has no such line, so there is nothing to subtract from and the
        // caller's own quantity is handed back. In the other cases CantidadQueSeQuiereDescargar
        // plays no part.
        if (origen.vacia() || origen.valor(QStringLiteral("Cantidad")).isNull())
            return CantidadQueSeQuiereDescargar;
        pendiente = platform::CCur(origen.valor(QStringLiteral("Cantidad")));
    }
    // Both tables are searched whichever one the origin is in, because a voucher may be continued
    // in either.
    for (const QString &descendientes : {Enlace::TablaFacturas, Enlace::TablaPresupuestos})
        pendiente -= cantidadDescargada(descendientes, enlace, IdProducto, IdCombinacion);
    return pendiente;
}

// Follows the link of a voucher forward (Tipo 1) or back (other values) and writes what it finds
// in Comprobante. The answer is a NroInterno only when the link leads to a single voucher; -1 can
// also come with a filled Comprobante, when a list or a fixed text was produced, so callers should
// not take -1 as nothing found.
std::int32_t clsDescargarCantDeComprobante::SiguienteAnterior(std::int32_t Tipo, std::int32_t NroInterno,
                                                              const QString &Tabla, QString &Comprobante,
                                                              bool DetalleCompleto, QString &TablaComprobante,
                                                              std::int32_t &NroInternoComprobante,
                                                              bool MostrarCeros) {
    Comprobante.clear();
    TablaComprobante.clear();
    NroInternoComprobante = 0;
    const QString &tabla = Enlace::TablaComprobantes(Tabla);
    const bool haciaAdelante = Tipo == 1;
    const QString columna = haciaAdelante ? QStringLiteral("Siguiente") : QStringLiteral("Anterior");
    const Formato formato{DetalleCompleto, MostrarCeros};

    QVariant valor;
    // The voucher's own type, read from its row; the parameter Tipo holds only the direction.
    long tipo = -1;
    {
        Consulta propio(QStringLiteral("SELECT Tipo, ") + columna + QStringLiteral(" FROM ") + tabla +
                        QStringLiteral(" WHERE ") + porNroInterno(NroInterno));
        // An unknown voucher answers -1 with no text, but with Facturas as the table.
        if (propio.vacia()) {
            TablaComprobante = Enlace::TablaFacturas;
            return -1;
        }
        valor = propio.valor(columna);
        tipo = consultas::enteroDe(propio.valor(QStringLiteral("Tipo")), QStringLiteral("-1"));
    }
    // This fixed mark stands in place of a link, so it is handled before Leer splits the value
    // into prefix and number.
    if (Enlace::EsTransferido(valor.isNull() ? QString() : valor.toString())) {
        Comprobante = TextoTransferido;
        return -1;
    }
    const Enlace::Enlace enlace = Enlace::Leer(valor);
    // The text other vouchers carry when they point to this one; it depends on this voucher's type
    // as well as its number.
    const QString haciaEste = Enlace::Texto(GetPrefijoTipoCompParaDescarga(std::int16_t(tipo)), NroInterno);

    // A forward link that holds no voucher number of its own: the vouchers made from this one are
    // those whose Anterior points back to it.
    const bool marcaDeProceso =
        QStringList{QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("P")}.contains(enlace.prefijo);
    // Types 13, 11 and 16, and links with prefix F, R or P, are left to the steps further down,
    // which read the link itself. On this path TablaComprobante stays empty and
    // NroInternoComprobante stays 0.
    if (haciaAdelante && !marcaDeProceso && tipo != 13 && tipo != 11 && tipo != 16) {
        QString condicion = igualA(QStringLiteral("Anterior"), haciaEste);
        // For type 1 the descendants may point back with either of two prefixes, so both are
        // accepted.
        if (tipo == 1)
            condicion = QStringLiteral("(") + condicion + QStringLiteral(" OR ") +
                        igualA(QStringLiteral("Anterior"), Enlace::Texto(Enlace::Procesado, NroInterno)) +
                        QStringLiteral(")");
        const Lista lista = listar(tabla, condicion, formato);
        Comprobante = lista.texto;
        // With two or more matches no single number can stand for the list, so only the text is
        // given.
        return lista.cantidad == 1 ? lista.nroInterno : -1;
    }
    // An empty link ends the search here; going back, this is a voucher made from no other.
    if (enlace.prefijo.isEmpty() && enlace.numero == 0) return -1;

    const QString enFacturas = Enlace::Texto(Enlace::Procesado, NroInterno);
    // A zero number means the link names a kind of origin but no single voucher, so the vouchers
    // are found through their own links to this one.
    if (enlace.prefijo == Enlace::FacturaDeRemitos && enlace.numero == 0) {
        Lista remitos =
            listar(Enlace::TablaFacturas, igualA(QStringLiteral("Siguiente"), enFacturas), formato);
        // Anterior is tried only when no voucher names this one in its Siguiente.
        if (remitos.cantidad == 0)
            remitos = listar(Enlace::TablaFacturas, igualA(QStringLiteral("Anterior"), enFacturas), formato);
        Comprobante = remitos.texto;
    }
    if (enlace.prefijo == Enlace::Procesado && enlace.numero == 0)
        Comprobante =
            listar(Enlace::TablaFacturas, igualA(QStringLiteral("Anterior"), haciaEste), formato).texto;
    // Here the link does carry a number, so the list holds at most the voucher with that
    // NroInterno, written in the caller's chosen format.
    if ((enlace.prefijo == QLatin1String("N") || enlace.prefijo == Enlace::Procesado) && enlace.numero > 0)
        Comprobante = listar(Enlace::TablaFacturas, porNroInterno(enlace.numero), formato).texto;
    // Going forward from a type 13, this list replaces whatever the steps above put in
    // Comprobante, even when it comes out empty. It is limited to the current company and branch
    // of the session.
    if (tipo == 13 && haciaAdelante && NroInterno != 0) {
        const auto &sesion = mMainTramvale::Sesion();
        Comprobante =
            listar(Enlace::TablaFacturas,
                   igualA(QStringLiteral("Anterior"), Enlace::Texto(QStringLiteral("P"), NroInterno)) +
                       QStringLiteral(" AND Empresa = ") + numero(sesion.EmpresaActual) +
                       QStringLiteral(" AND Sucursal = ") + numero(sesion.SucursalActual),
                   formato)
                .texto;
    }

    std::int32_t resultado = -1;
    const QString tablaEnlace = Enlace::TablaDePrefijo(enlace.prefijo);
    if (tablaEnlace == Enlace::TablaFacturas) {
        // Text already found above is kept, and the result then stays -1; the link's number is
        // looked up only when there is none.
        if (Comprobante.isEmpty())
            resultado = unComprobante(tablaEnlace, enlace.numero, MostrarCeros, Comprobante);
    } else if (tablaEnlace == Enlace::TablaPresupuestos) {
        // With a number the link names one voucher. With 0 the search is reversed, looking for
        // vouchers whose Siguiente points here: for type 14 with NroInterno 57 it looks for the
        // link text made of "C" and 57.
        if (enlace.numero != 0)
            resultado = unComprobante(tablaEnlace, enlace.numero, MostrarCeros, Comprobante);
        else
            Comprobante = listar(tablaEnlace,
                                 igualA(QStringLiteral("Siguiente"),
                                        Enlace::Texto(letraSiguientePara(tipo), NroInterno)),
                                 formato)
                              .texto;
    }
    // Table and number come from the link as read, even when the voucher it names was not found
    // and Comprobante says "Inconsistencia".
    TablaComprobante = tablaEnlace;
    NroInternoComprobante = enlace.numero;
    return resultado;
}

QString clsDescargarCantDeComprobante::GetPrefijoTipoCompParaDescarga(std::int16_t nTipo) {
    return Enlace::PrefijoTipoComp(nTipo);
}

// Tells whether the original voucher has a line for exactly this product and combination; the
// quantity on the line is not looked at.
bool clsDescargarCantDeComprobante::ItemPerteneceAlComprobanteOriginal(std::int32_t NroInternoFacturaOriginal,
                                                                       std::int32_t IdProductoAComprobar,
                                                                       std::int32_t IdCombinacion,
                                                                       const QString &strTablaOriginal) {
    Consulta linea(QStringLiteral("SELECT NroInterno FROM ") + Enlace::TablaComprobantes(strTablaOriginal) +
                   QStringLiteral("_Articulos WHERE NroInterno = ") + numero(NroInternoFacturaOriginal) +
                   QStringLiteral(" AND IdProducto = ") + numero(IdProductoAComprobar) +
                   QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion));
    return !linea.vacia();
}

// Builds the pieces that limit a query to the configured products; both come back empty when the
// filter is off. They start with a comma and with AND, so the caller must append them after an
// existing table and an existing condition, and its query must use the alias p for Productos.
void clsDescargarCantDeComprobante::DevolverVariablesParaCalculoDescargarCantidades(
    QString &strSqlFROM, QString &strSQLWhere, bool EsImpresionCompAdicional) {
    strSqlFROM.clear();
    strSQLWhere.clear();
    // With this setting on, the filter serves only the printing of the additional voucher, and
    // other callers get no filter.
    if (esSi(ClaveSoloAlImprimir) && !EsImpresionCompAdicional) return;
    if (!m_blnCalculoParaDescargaDeCantidades) return;
    const std::int32_t idComodin = idComodinFiltro();
    const QString valor = mMainTramvale::LeerIniLocal(ClaveValor, QString());
    // The filter needs both a field id and a value. A blank value counts as unset, but a filled
    // one is compared as stored, without trimming.
    if (idComodin <= 0 || valor.trimmed().isEmpty()) return;
    strSqlFROM = QStringLiteral(", ComodinesValores comv ");
    strSQLWhere = QStringLiteral(" AND p.IdProducto = comv.IdCampo AND comv.Tabla = 'PRODUCTOS' AND ") +
                  igualA(QStringLiteral("comv.Valor"), valor) + QStringLiteral(" ") +
                  QStringLiteral(" AND comv.IdComodin = ") + numero(idComodin) + QStringLiteral(" ");
}

// The ini keeps only the field's id, so its name is looked up in Comodines; empty when the
// calculation is off, the id is not usable or the row does not exist.
QString clsDescargarCantDeComprobante::NombreComodinDescarga() {
    if (!m_blnCalculoParaDescargaDeCantidades) return QString();
    const std::int32_t idComodin = idComodinFiltro();
    if (idComodin <= 0) return QString();
    Consulta comodin(QStringLiteral("SELECT Nombre FROM Comodines WHERE IdComodin = ") + numero(idComodin));
    if (comodin.vacia()) return QString();
    return basFuncionesCompartidas::NullDefault(comodin.valor(QStringLiteral("Nombre")), QString());
}

// Depends only on the calculation being on, not on the field id being usable as the name does.
QString clsDescargarCantDeComprobante::ValorComodinDescarga() {
    if (!m_blnCalculoParaDescargaDeCantidades) return QString();
    return mMainTramvale::LeerIniLocal(ClaveValor, QString());
}

// True when no product is left with a positive pending quantity, which includes a voucher with no
// lines that count. Both output totals are set to zero first, so earlier values are not added to.
bool clsDescargarCantDeComprobante::ComprobanteDescargadoXCompleto(std::int32_t NroInterno, std::int16_t Tipo,
                                                                   const QString &Tabla,
                                                                   Currency &CantidadOriginal,
                                                                   Currency &CantidadPendiente) {
    const QString &tabla = Enlace::TablaComprobantes(Tabla);
    QString desde;
    QString donde;
    // The temporary object reads the setting afresh. Passing false says this is not a printing, so
    // the filter is left out when it is reserved for that.
    clsDescargarCantDeComprobante().DevolverVariablesParaCalculoDescargarCantidades(desde, donde, false);

    // Each product and combination is judged once, on all its lines together.
    using Clave = std::pair<std::int32_t, std::int32_t>;
    // The map alone would give the products in key order; this list keeps the order in which the
    // lines were read.
    std::vector<Clave> orden;
    std::map<Clave, Currency> cantidades;
    CantidadOriginal = Currency();
    CantidadPendiente = Currency();
    {
        Consulta lineas(QStringLiteral("SELECT fa.IdProducto, fa.IdCombinacion, fa.Cantidad FROM ") + tabla +
                        QStringLiteral("_Articulos fa, Productos p") + desde +
                        QStringLiteral(" WHERE fa.NroInterno = ") + numero(NroInterno) +
                        QStringLiteral(" AND fa.IdProducto = p.IdProducto") + donde);
        for (auto &rs = lineas.rs(); !rs.EOF_(); rs.moveNext()) {
            const Clave clave{std::int32_t(consultas::enteroDe(lineas.valor(QStringLiteral("IdProducto")),
                                                               QStringLiteral("0"))),
                              std::int32_t(consultas::enteroDe(lineas.valor(QStringLiteral("IdCombinacion")),
                                                               QStringLiteral("0")))};
            const Currency cantidad =
                consultas::monedaDe(lineas.valor(QStringLiteral("Cantidad")), QStringLiteral("0"));
            CantidadOriginal += cantidad;
            // The lookup has to come before the sum below, because cantidades[clave] creates the
            // entry.
            if (cantidades.find(clave) == cantidades.end()) orden.push_back(clave);
            cantidades[clave] += cantidad;
        }
    }
    // Over-delivery of one product does not make up for what another still lacks.
    for (const Clave &clave : orden) {
        const Currency pendiente =
            ItemPendienteDeDescargar(Tipo, NroInterno, clave.first, clave.second, cantidades[clave], tabla);
        // If one product has 12 delivered of 10 and another 3 of 5, the pendings are -2 and 2.
        // Only the 2 is added, so the voucher is still open; adding both would give 0 and make it
        // look complete.
        if (pendiente > Currency()) CantidadPendiente += pendiente;
    }
    return CantidadPendiente.isZero();
}
