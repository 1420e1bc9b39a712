/*
 * Settles one category code for a set of origin vouchers and turns a code into the settings of the
 * destination rows. Leer takes its SELECT from Sentencia, copies out the whole list of origins,
 * and then queries the field value of each in turn. The first origin with a value decides the
 * category; a later one can only raise the question put through the callback. DestinoDe stands
 * apart from the reading and needs nothing but a code. No state is kept between calls.
 */
#include "mainwindow/CategoriaComprobante.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "mainwindow/ComprobanteOrigen.h"
#include "mainwindow/FiltroSeleccionGlobal.h"
#include "mainwindow/OpcionesGeneracion.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"

#include <QVariant>
#include <vector>

namespace CategoriaComprobante {

namespace {

using consultas::Consulta;
using consultas::numero;
using platform::db::SqlQuote::text;

// The seller id stays a QVariant so that a Null survives the reading; numeroDeVendedor is where it
// is told apart from a number.
struct Origen {
    QVariant idVendedor;
    std::int32_t nroInterno;
};

// Gives an empty text when the filter yields no usable range, which leerOrigenes takes as no
// origins instead of running a statement without limits.
QString sentenciaVarios(const Origenes &o) {
    const ComprobanteOrigen::Tablas tablas = ComprobanteOrigen::TablasDeTipo(o.tipo);
    const auto r = FiltroSeleccionGlobal::RangoSql(o.filtro);
    if (!r) return QString();
    // The range and type are conditions on the origin's own header row: the same vouchers as a
    // sub-query over the header table by NroInterno, without building its list at each choice.
    const QString rango = QStringLiteral(" AND pre.Numero >= ") + r->numeroDesde +
                          QStringLiteral(" AND pre.Numero <= ") + r->numeroHasta +
                          QStringLiteral(" AND pre.Fecha >= ") + r->fechaDesde +
                          QStringLiteral(" AND pre.Fecha <= ") + r->fechaHasta +
                          QStringLiteral(" AND pre.Tipo = ") + numero(o.tipo);
    // "Todos los Clientes" (element 0 is "0") puts no condition on the customer.
    const double cliente = platform::Val(o.filtro[0]);
    const QString condicionCliente =
        cliente > 0 ? QStringLiteral(" AND pre.IdCliente = ") + numero(static_cast<long long>(cliente))
                    : QString();
    // The join with the line table repeats a header for each of its lines, and the GROUP BY folds
    // them again: a voucher with three lines gives one row, a voucher without lines gives none.
    return QStringLiteral(" SELECT pre.IdVendedor, pre.NroInterno ") + QStringLiteral(" FROM ") +
           tablas.lineas + QLatin1Char(',') + tablas.cabecera +
           QStringLiteral(
               " WHERE pa.NroInterno=pre.NroInterno AND (pre.Anulada IS NULL OR pre.Anulada <> 'S') "
               "AND (pre.siguiente = '' or isnull(pre.siguiente)) ") +
           rango + QStringLiteral("  AND pre.Empresa = ") + numero(o.empresa) +
           QStringLiteral(" AND pre.Sucursal = ") + numero(o.sucursal) + QLatin1Char(' ') + condicionCliente +
           QStringLiteral(" GROUP BY pre.IdVendedor, pre.NroInterno ORDER BY pre.Fecha, pre.Numero");
}

// The rows are copied into a vector, so the Consulta has ended before Leer starts its own queries
// for each origin.
std::vector<Origen> leerOrigenes(const QString &sql) {
    std::vector<Origen> origenes;
    if (sql.isEmpty()) return origenes;
    Consulta consulta(sql);
    for (platform::db::Recordset &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext())
        origenes.push_back(
            {rs.value(QStringLiteral("IdVendedor")), platform::CLng(rs.value(QStringLiteral("NroInterno")))});
    return origenes;
}

// The additional field of the vouchers of the company with the name; 0 when there is none.
std::int32_t campoCategoria(std::int32_t empresa, const QString &nombre) {
    Consulta consulta(
        QStringLiteral("select  idcomodin from comodines where tabla = 'COMPROBANTES' and empresa = ") +
        numero(empresa) + QStringLiteral(" and Nombre = ") + text(nombre));
    if (consulta.vacia()) return 0;
    // A row whose id is Null gives -1, while no row at all gives 0. Leer puts either one into its
    // value query like an ordinary id.
    return platform::CLng(basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("idcomodin")),
                                                               QStringLiteral("-1")));
}

QString numeroDeVendedor(const QVariant &idVendedor) {
    return basVornCommon::ObtenerValorCampo(
        QStringLiteral("Vendedores"), QStringLiteral("idvendedor"),
        idVendedor.isNull() ? QString() : numero(platform::CLng(idVendedor)), QStringLiteral("Numero"),
        mMainTramvale::Sesion().EmpresaActual, mMainTramvale::SinCondicion, QString(), QString());
}

}  // namespace

// Codes follow from field values in two steps: a field "X" becomes "R" here, and DestinoDe turns
// "R" into the letter "X". Since blank becomes "B", the result is never empty, and Leer relies on
// that.
QString Codigo(const QString &valor) {
    const QString v = valor.trimmed().toUpper();
    if (v.isEmpty() || v == QLatin1String("A")) return QStringLiteral("B");
    if (v == QLatin1String("/")) return QStringLiteral("M");
    if (v == QLatin1String("X")) return QStringLiteral("R");
    return v;
}

QString Sentencia(const Origenes &o) {
    // Single mode reads the header alone, so the chosen voucher counts even if it has no lines, is
    // annulled or is no longer pending; those conditions belong to the grouped statement.
    if (!o.uno) return sentenciaVarios(o);
    const auto nroInterno = OpcionesGeneracion::Entero(o.nroInterno);
    if (!nroInterno) return QString();
    return QStringLiteral(" SELECT pre.IdVendedor, pre.NroInterno ") + QStringLiteral(" FROM ") +
           ComprobanteOrigen::TablasDeTipo(o.tipo).cabecera + QStringLiteral(" WHERE pre.nrointerno = ") +
           numero(*nroInterno);
}

Resultado Leer(const Origenes &o, const QString &nombreCampo, const std::function<bool()> &continuar) {
    Resultado resultado;
    const std::vector<Origen> origenes = leerOrigenes(Sentencia(o));
    // Without origins the code stays empty, which callers can tell from the "B" given when origins
    // exist but hold no value.
    if (origenes.empty()) return resultado;
    const std::int32_t campo = campoCategoria(o.empresa, nombreCampo);
    QString categoria, valorDeLaCategoria;
    // Facturas and Presupuestos number their vouchers apart: the value is the one of the origin's table.
    const std::int32_t idCampo2 = ComprobanteOrigen::TablasDeTipo(o.tipo).idCampo2;
    for (const Origen &origen : origenes) {
        Consulta consulta(QStringLiteral("SELECT valor from comodinesvalores where idcomodin = ") +
                          numero(campo) + QStringLiteral(" AND idcampo = ") + numero(origen.nroInterno) +
                          QStringLiteral(" AND IdCampo2 = ") + numero(idCampo2));
        // An origin with no stored value neither sets the category nor changes the seller. A
        // stored Null is different: it counts as "B".
        if (consulta.vacia()) continue;
        const QString valor =
            basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("valor")), QStringLiteral("B"))
                .toUpper()
                .trimmed();
        // The raw values are compared, not their codes, and the first value stays the reference
        // after a Yes. Origins with "A", "B", "B" therefore ask twice, although both values lead
        // to code "B".
        if (!categoria.isEmpty() && valor != valorDeLaCategoria && !continuar()) {
            // A stop leaves the code empty, but the seller of the last origin accepted before it
            // remains in the result.
            resultado.detenida = true;
            return resultado;
        }
        if (categoria.isEmpty()) {
            categoria = Codigo(valor);
            valorDeLaCategoria = valor;
        }
        // Overwritten for each origin that has a value, so the last one wins, whereas the category
        // comes from the first.
        resultado.numeroVendedor = numeroDeVendedor(origen.idVendedor);
    }
    resultado.codigo = categoria.isEmpty() ? QStringLiteral("B") : categoria;
    return resultado;
}

Destino DestinoDe(const QString &codigo) {
    const QString c = codigo.trimmed().toUpper();
    Destino d;
    // Set in advance for the known codes; the last branch takes it back.
    d.aplica = true;
    if (c == QLatin1String("M")) {
        d.dosFilas = true;
        d.letra0 = QStringLiteral("A");
        d.letra1 = QStringLiteral("X");
        d.letraAutomatica = true;
        d.reglaIgual = true;
    } else if (c == QLatin1String("B") || c == QLatin1String("E")) {
        // "B" and "E" use the code itself as the letter and differ only in letraAutomatica, which
        // "E" leaves false.
        d.letra0 = c;
        d.letraAntes = true;
        d.letraAutomatica = c == QLatin1String("B");
    } else if (c == QLatin1String("R") || c == QLatin1String("R/")) {
        d.letra0 = QStringLiteral("X");
        d.recargo = c == QLatin1String("R/");
    } else {
        d.aplica = false;
    }
    return d;
}

}  // namespace CategoriaComprobante
