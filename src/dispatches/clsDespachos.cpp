/*
 * Answers questions about import dispatches (their stock, their origin and the text that names
 * them) and manages the temporary grid that shares out voucher lines among them. Stock is worked
 * out on demand as quantities entered less quantities gone out, while flags, codes, rates, headers
 * and origin names are remembered after reading to spare repeated queries. The grid also has a
 * remembered copy of its rows, started when the grid is emptied or made anew and dropped as soon
 * as it may differ from the table. A save therefore prepares the grid first, then adds rows, and
 * finally reads them back by number, which also marks them with the voucher that took them.
 */
#include "dispatches/clsDespachos.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/fnGeneralesADO.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/ValueRules.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <algorithm>
#include <optional>
#include <set>

using consultas::Consulta;
using consultas::numero;
using consultas::primerValor;
using platform::Currency;

namespace {

bool hayFilas(const QString &sql) {
    Consulta consulta(sql);
    return !consulta.vacia();
}

// A query that yields no value counts as zero, so stockEntre can subtract the two sums without
// testing either.
Currency suma(const QString &sql) {
    const auto valor = primerValor(sql);
    return valor ? consultas::monedaDe(*valor, QStringLiteral("0")) : Currency();
}

// A missing row and a Null value both end as empty text, so callers cannot tell them apart.
QString textoNulo(const std::optional<QVariant> &valor) {
    return valor ? basFuncionesCompartidas::NullDefault(*valor, QString()) : QString();
}

// The dispatches of a company and branch, as a condition on a dispatch id column.
QString deLaEmpresaSucursal(const QString &columna, std::int32_t empresa, std::int32_t sucursal) {
    // The fragment starts with AND and so must follow an existing WHERE, which productoCombinacion
    // supplies in the stock queries.
    return QStringLiteral(" AND ") + columna +
           QStringLiteral(" IN (SELECT IdDespacho FROM DespachosEncabezado WHERE Empresa = ") +
           numero(empresa) + QStringLiteral(" AND Sucursal = ") + numero(sucursal) + QStringLiteral(")");
}

QString productoCombinacion(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return QStringLiteral(" WHERE IdProducto = ") + numero(IdProducto) +
           QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion);
}

// Entered less left over the dispatches of the company and branch, one dispatch when above 0.
Currency stockEntre(std::int32_t IdProducto, std::int32_t IdCombinacion, std::int32_t empresa,
                    std::int32_t sucursal, std::int32_t IdDespacho) {
    // An id of 0 or below sets no filter, and the sums then cover every dispatch of the company
    // and branch.
    const QString unDespacho = IdDespacho > 0 ? numero(IdDespacho) : QString();
    const Currency entro = suma(
        QStringLiteral("SELECT Sum(Cantidad) FROM DespachosDetalle") +
        productoCombinacion(IdProducto, IdCombinacion) +
        deLaEmpresaSucursal(QStringLiteral("IdDespachoEncabezado"), empresa, sucursal) +
        (unDespacho.isEmpty() ? QString() : QStringLiteral(" AND IdDespachoEncabezado = ") + unDespacho));
    // The same dispatch id is called IdDespachoEncabezado in the entries and IdDespachos in the
    // exits, so each sum needs its own column name.
    const Currency salio =
        suma(QStringLiteral("SELECT Sum(Cantidad) FROM DespachosSalidas") +
             productoCombinacion(IdProducto, IdCombinacion) +
             deLaEmpresaSucursal(QStringLiteral("IdDespachos"), empresa, sucursal) +
             (unDespacho.isEmpty() ? QString() : QStringLiteral(" AND IdDespachos = ") + unDespacho));
    // 10 entered and 4 gone out give 6. The result is not cut off at zero: 4 entered and 6 gone
    // out give -2.
    return entro - salio;
}

// The name of an origin code in the shared code table; nothing when it has no row.
std::optional<QString> nombreOrigen(long codigo) {
    const auto valor =
        primerValor(QStringLiteral("SELECT Valor FROM xEstados WHERE Tabla = 'Despachos_Origen' AND "
                                   "Estado = ") +
                    numero(codigo));
    // No row and an empty name are kept apart, because TextoDespacho writes a different text for
    // each.
    if (!valor) return std::nullopt;
    return basFuncionesCompartidas::NullDefault(*valor, QString());
}

// The legend of lots and the number, as both dispatch texts end when no origin applies.
QString conLeyenda(const QString &leyenda, const QString &numeroDespacho) {
    // The outer trim covers a missing part: "Lote" and "123" give "Lote 123", and an empty legend
    // gives just "123".
    return (leyenda.trimmed() + QLatin1Char(' ') + numeroDespacho).trimmed();
}

}  // namespace

clsDespachos::clsDespachos() = default;

// Both options are read together at the first call and reused afterwards, so the texts one object
// builds follow the same settings.
const clsDespachos::OpcionesDespachos &clsDespachos::Opciones() {
    if (!m_opciones) {
        OpcionesDespachos o;
        o.LeyendaLotes = fnGeneralesADO::GetOption(QStringLiteral("LeyendaOpcionalLotes"), -1, -1);
        o.ControlaOrigen = fnGeneralesADO::GetOption(QStringLiteral("ControlaOrigenAduanadelosProductos"), -1,
                                                     -1) == QLatin1String("S");
        m_opciones = o;
    }
    return *m_opciones;
}

clsDespachos::~clsDespachos() = default;

// The connection is asked for once and then held by this object. It therefore stays open for the
// object even if BaseTemporalGrilla lets it go meanwhile, and a replaced file is only noticed by
// an object that asks later.
platform::db::Connection &clsDespachos::ConexionTemporal() {
    if (!m_temporal) m_temporal = BaseTemporalGrilla::DeLaSesion();
    return m_temporal->conexion;
}

GrillaDespachos clsDespachos::Grilla(const QString &strInstancia) {
    return GrillaDespachos(ConexionTemporal(), strInstancia);
}

// A null pointer means the rows are not known and the table must be read; an empty list means the
// table is known to be empty. The pointer is into m_filasGrilla and dies when that entry is
// erased.
std::vector<RenglonGrillaDespachos> *clsDespachos::FilasConocidas(const QString &tabla) {
    const auto filas = m_filasGrilla.find(tabla);
    return filas == m_filasGrilla.end() ? nullptr : &filas->second;
}

// Writes the row to the table first and then repeats it in the remembered copy, adjusted to what a
// read of the table would return. The row is taken by value because of those adjustments.
void clsDespachos::AgregarAGrilla(GrillaDespachos &grilla, RenglonGrillaDespachos renglon,
                                  bool conDatosDeLinea) {
    std::int32_t contador = 0;
    try {
        contador = grilla.Agregar(renglon, conDatosDeLinea);
    } catch (...) {
        // After a failed insert it is uncertain what the table holds, so later calls must read it
        // again.
        OlvidarFilas();
        throw;
    }
    std::vector<RenglonGrillaDespachos> *filas = FilasConocidas(grilla.Tabla());
    if (!filas) return;
    // A row without the line's columns holds Nulls that no product's combination matches; one
    // numbered out of order means someone else wrote: both are left to the table.
    if (!conDatosDeLinea || contador <= (filas->empty() ? 0 : filas->back().Contador)) {
        // With 5 as the last known number, 6 or 8 is accepted, while 5, a lower number or the 0 of
        // a row without a counter is not. Once the entry is gone, reads go to the table until the
        // grid is next emptied or made anew.
        m_filasGrilla.erase(grilla.Tabla());
        return;
    }
    renglon.Contador = contador;
    // The insert leaves EnFactura unset and the table reads it back as 0, so a mark carried in by
    // the caller must not survive in the copy.
    renglon.EnFactura = 0;
    // The rate as the table gives it back.
    if (!renglon.AlicIva.isNull())
        renglon.AlicIva = platform::db::ValueRules::roundCurrency(renglon.AlicIva.toDouble());
    filas->push_back(std::move(renglon));
}

Currency clsDespachos::StockDespacho(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                     const QString &Despacho, std::int32_t IdDespachoEncabezado) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    std::int32_t id = IdDespachoEncabezado;
    // The number is looked up only when no id is given. With id 0 and a blank number the id stays
    // 0, and the result is the product's stock over all dispatches of the branch.
    if (IdDespachoEncabezado == 0 && !Despacho.trimmed().isEmpty()) {
        const auto encontrado =
            primerValor(QStringLiteral("SELECT IdDespacho FROM DespachosEncabezado WHERE Numero = ") +
                        platform::db::SqlQuote::text(Despacho) + QStringLiteral(" AND Empresa = ") +
                        numero(sesion.EmpresaActual) + QStringLiteral(" AND Sucursal = ") +
                        numero(sesion.SucursalActual));
        // The -1 must not go on to stockEntre, which would take it as no particular dispatch and
        // return the stock of the whole branch.
        id = encontrado ? consultas::enteroDe(*encontrado, QStringLiteral("-1")) : -1;
        // A number that names no dispatch of the company and branch holds no stock.
        if (id <= 0) return Currency();
    }
    return stockEntre(IdProducto, IdCombinacion, sesion.EmpresaActual, sesion.SucursalActual, id);
}

// Counts only positive exits, over all combinations of the product and without a filter on company
// or branch. A database failure is shown to the user and then counted as 0, so a 0 can also mean
// that the read failed.
Currency clsDespachos::ObtenerProductoSalidas(std::int32_t IdDespacho, std::int32_t IdProducto) {
    try {
        return suma(QStringLiteral(
                        "SELECT Sum(Cantidad) FROM DespachosSalidas WHERE Cantidad > 0 AND IdDespachos = ") +
                    numero(IdDespacho) + QStringLiteral(" AND IdProducto = ") + numero(IdProducto));
    } catch (const platform::VbError &e) {
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation,
                                       QStringLiteral("ObtenerProductoSalidas"));
        return Currency();
    }
}

Currency clsDespachos::StockProducto(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                     std::int32_t Empresa, std::int32_t Sucursal) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    // -1 stands for the session's company or branch, each replaced on its own. The final 0 asks
    // for all dispatches together.
    return stockEntre(IdProducto, IdCombinacion, Empresa == -1 ? sesion.EmpresaActual : Empresa,
                      Sucursal == -1 ? sesion.SucursalActual : Sucursal, 0);
}

// Sums what was entered and leaves the exits out, so the figure does not fall as goods go out.
Currency clsDespachos::StockOriginalDespacho(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                             std::int32_t IdDespacho) {
    return suma(QStringLiteral("SELECT Sum(Cantidad) FROM DespachosDetalle") +
                productoCombinacion(IdProducto, IdCombinacion) +
                QStringLiteral(" AND IdDespachoEncabezado = ") + numero(IdDespacho));
}

// Uses the flag LeerManejaDespachos stored, if there is one. A flag read here is not stored, so a
// caller with many products should load them all first to avoid one query per call.
bool clsDespachos::ProductoManejaDespachos(std::int32_t IdProducto) {
    if (const auto leido = m_manejaDespachos.find(IdProducto); leido != m_manejaDespachos.end())
        return leido->second;
    const auto valor = primerValor(
        QStringLiteral("SELECT ManejaDespachos FROM Productos WHERE IdProducto = ") + numero(IdProducto));
    // Exact: an "s" does not count.
    return valor && !valor->isNull() && valor->toString() == QLatin1String("S");
}

namespace {

// The flags and codes of the products; with `conAlicuotas`, one row per combination of each
// product of the current company that takes dispatches (the rates serve their lines alone), with
// its sales VAT's key and Alicuota in Impuestos, Null when it has none there; one row with Nulls
// there for any other product.
QString lecturaDeProductos(const QString &lista, bool conAlicuotas) {
    // Both forms put the id, the flag and the code in the first three columns, so one loop can
    // read either by position.
    if (!conAlicuotas)
        return QStringLiteral(
                   "SELECT IdProducto, ManejaDespachos, Numero FROM Productos WHERE IdProducto IN (") +
               lista + QStringLiteral(")");
    // The tests on flag and company belong to the join. In the WHERE they would remove the
    // products without dispatches, whose flags and codes are wanted as well.
    return QStringLiteral(
               "SELECT p.IdProducto, p.ManejaDespachos, p.Numero, pcc.IdCombinacion, i.Numero AS Impuesto, "
               "i.Alicuota FROM (Productos p LEFT JOIN ProductosCombinacionesCabecera pcc ON p.IdProducto = "
               "pcc.IdProducto AND p.ManejaDespachos = 'S' AND p.Empresa = ") +
           numero(mMainTramvale::Sesion().EmpresaActual) +
           QStringLiteral(") LEFT JOIN Impuestos i ON pcc.IVAVENTAS = i.Numero WHERE p.IdProducto IN (") +
           lista + QStringLiteral(")");
}

}  // namespace

// Reads flags, product codes and sales VAT rates of many products in one query, so the later
// lookups for each line need none. Products already known are skipped, and either the whole read
// is kept or nothing of it.
void clsDespachos::LeerManejaDespachos(const std::vector<std::int32_t> &IdProductos) {
    QStringList lista;
    for (std::int32_t id : IdProductos)
        if (!m_manejaDespachos.count(id)) {
            // Storing the entry before the read also removes repeats: for 5, 5, 8 the list becomes
            // 5, 8.
            m_manejaDespachos[id] = false;  // a product without a row does not take dispatches
            lista << numero(id);
        }
    if (lista.isEmpty()) return;
    try {
        // The rates come along, saving their read; where they cannot be read (an older database),
        // the flags are read alone and the rates are left to their own read, as before.
        const QString ids = lista.join(QLatin1Char(','));
        bool conAlicuotas = true;
        std::optional<Consulta> leida;
        try {
            leida.emplace(lecturaDeProductos(ids, true));
        } catch (const platform::VbError &) {
            // The first failure is only the sign to use the shorter query, so it is cleared. If
            // that one fails too, the exception goes to the outer handler.
            platform::ErrorState::clear();
            conAlicuotas = false;
            leida.emplace(lecturaDeProductos(ids, false));
        }
        Consulta &consulta = *leida;
        std::map<std::int32_t, QString> codigos;
        for (const QString &id : lista) codigos[id.toInt()];  // a product without a row has no code
        // A product with several combinations comes back in several rows; its flag is simply set
        // again, while its code is taken from the first.
        for (auto &rs = consulta.rs(); !consulta.vacia() && !rs.EOF_(); rs.moveNext()) {
            const QVariant valor = rs.field(1).value();
            const std::int32_t id = consultas::enteroDe(rs.field(0).value(), QStringLiteral("0"));
            m_manejaDespachos[id] = !valor.isNull() && valor.toString() == QLatin1String("S");
            // The read compares the flag as the database compares texts: of the products it takes
            // for dispatches, those whose flag is exactly "S" are the ones whose rates it read.
            if (conAlicuotas && m_manejaDespachos[id] && codigos.count(id))
                m_alicuotasConProductos.insert(id);
            // The first row's, as the read of one code takes it.
            if (const auto codigo = codigos.find(id);
                codigo != codigos.end() && !m_codigosProducto.count(id)) {
                codigo->second = basFuncionesCompartidas::NullDefault(rs.field(2).value(), QString());
                m_codigosProducto[id] = codigo->second;
            }
            // Column 4 is the key found in Impuestos, so a Null there means no rate was found and
            // nothing is stored for that product and combination. If a pair comes twice, its first
            // rate stays.
            if (conAlicuotas && !rs.field(4).value().isNull())
                m_alicuotasLeidas.try_emplace(
                    {id, consultas::enteroDe(rs.field(3).value(), QStringLiteral("0"))}, rs.field(5).value());
        }
        // merge moves over only the keys the target lacks: codes stored in the loop stay, and
        // products that had no row get their empty code.
        m_codigosProducto.merge(codigos);
    } catch (...) {
        // Nothing is kept of a read that failed.
        for (const QString &id : lista) {
            // This also withdraws the false entered before the read, which ProductoManejaDespachos
            // would otherwise return as a known answer.
            m_manejaDespachos.erase(id.toInt());
            m_codigosProducto.erase(id.toInt());
            m_alicuotasConProductos.erase(id.toInt());
            // The key is the pair of product and combination, so the rates of every combination of
            // the product go.
            std::erase_if(m_alicuotasLeidas,
                          [&](const auto &leida) { return leida.first.first == id.toInt(); });
        }
        throw;
    }
}

// Any exit row counts, whatever its quantity, unlike ObtenerProductoSalidas, which looks only at
// positive ones.
bool clsDespachos::DespachoTieneSalidas(std::int32_t IdDespacho) {
    return hayFilas(QStringLiteral("SELECT IdDespachoSalida FROM DespachosSalidas WHERE IdDespachos = ") +
                    numero(IdDespacho));
}

bool clsDespachos::ProductoPerteneceAlDespacho(std::int32_t IdProducto, std::int32_t IdDespacho) {
    return hayFilas(QStringLiteral("SELECT IdDespachoDetalle FROM DespachosDetalle WHERE IdProducto = ") +
                    numero(IdProducto) + QStringLiteral(" AND IdDespachoEncabezado = ") + numero(IdDespacho));
}

// One entry in any dispatch is enough; company, combination and remaining stock play no part.
bool clsDespachos::TieneDespachos(std::int32_t IdProducto) {
    return hayFilas(QStringLiteral("SELECT IdDespachoDetalle FROM DespachosDetalle WHERE IdProducto = ") +
                    numero(IdProducto));
}

QString clsDespachos::ObtenerNumeroDespacho(std::int32_t IdDespachoEncabezado) {
    return textoNulo(
        primerValor(QStringLiteral("SELECT Numero FROM DespachosEncabezado WHERE IdDespacho = ") +
                    numero(IdDespachoEncabezado)));
}

QString clsDespachos::ObtenerOrigenNroDespacho(std::int32_t lngIdDespachoEncabezado,
                                               std::int32_t lngIdProducto, std::int32_t lngidcombinacion) {
    // The joins need a detail row for the product and combination as well as a name for its origin
    // code. If either is missing there is no row, and the text is empty even though the dispatch
    // exists.
    Consulta consulta(
        QStringLiteral("SELECT e.Numero, x.Valor FROM DespachosEncabezado e, DespachosDetalle d, "
                       "xEstados x WHERE e.IdDespacho = d.IdDespachoEncabezado AND e.IdDespacho = ") +
        numero(lngIdDespachoEncabezado) + QStringLiteral(" AND d.IdProducto = ") + numero(lngIdProducto) +
        QStringLiteral(" AND d.IdCombinacion = ") + numero(lngidcombinacion) +
        QStringLiteral(" AND x.Tabla = 'Despachos_Origen' AND x.Estado = d.OrigenProducto"));
    if (consulta.vacia()) return {};
    const QString numeroDespacho =
        basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("Numero")), {});
    // Without origin control the name is left out: number 123 becomes the legend followed by 123
    // instead of, say, "China - 123".
    if (!Opciones().ControlaOrigen) return conLeyenda(Opciones().LeyendaLotes, numeroDespacho);
    const QString nombre = basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("Valor")), {});
    return (nombre + QStringLiteral(" - ") + numeroDespacho).trimmed();
}

// The last dispatch is the one with the highest IdDespacho in the session's company and branch; no
// date is compared. The query runs on the session's secondary connection, which must be set
// beforehand.
QString clsDespachos::ObtenerUltimoDespachoCargadodelProducto(std::int32_t lngIdProducto,
                                                              std::int32_t lngidcombinacion) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    // 91 is VB's number for an object variable that is not set, so callers see the familiar error
    // instead of a null dereference.
    if (!sesion.ConexionSecundaria)
        throw platform::VbError(91, QStringLiteral("Variable de objeto no establecida"));
    platform::db::Recordset rs;
    rs.open(QStringLiteral(
                "SELECT e.IdDespacho, e.Numero FROM DespachosEncabezado e INNER JOIN DespachosDetalle d "
                "ON d.IdDespachoEncabezado = e.IdDespacho WHERE d.IdProducto = ") +
                numero(lngIdProducto) + QStringLiteral(" AND d.IdCombinacion = ") + numero(lngidcombinacion) +
                QStringLiteral(" AND e.Empresa = ") + numero(sesion.EmpresaActual) +
                QStringLiteral(" AND e.Sucursal = ") + numero(sesion.SucursalActual) +
                QStringLiteral(" ORDER BY e.IdDespacho DESC"),
            *sesion.ConexionSecundaria);
    if (rs.EOF_()) return {};
    return basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Numero")), QString());
}

std::optional<QString> clsDespachos::NombreOrigen(long codigo) {
    const auto leido = m_nombresOrigen.find(codigo);
    if (leido != m_nombresOrigen.end()) return leido->second;
    // A code without a name is stored as well, so it is not looked up again.
    return m_nombresOrigen[codigo] = nombreOrigen(codigo);
}

// Picks the first text that applies: the origin of the product within the dispatch, then the
// origin of the dispatch itself if the option controls origins, then the legend with the number.
QString clsDespachos::TextoDespacho(std::int32_t IdDespacho, std::int32_t IdProducto) {
    if (!m_encabezados.count(IdDespacho)) {
        Consulta encabezado(
            QStringLiteral("SELECT Numero, Origen FROM DespachosEncabezado WHERE IdDespacho = ") +
            numero(IdDespacho));
        // A dispatch that does not exist is remembered too, as an empty number and a Null origin,
        // so repeated calls do not query it again.
        m_encabezados[IdDespacho] = encabezado.vacia()
                                        ? std::make_pair(QString(), QVariant())
                                        : std::make_pair(basFuncionesCompartidas::NullDefault(
                                                             encabezado.valor(QStringLiteral("Numero")), {}),
                                                         encabezado.valor(QStringLiteral("Origen")));
    }
    // These names refer to the stored entry itself. NombreOrigen adds to another map, so they stay
    // valid through the calls below.
    const auto &[numeroDespacho, origenDespacho] = m_encabezados[IdDespacho];
    // An origin already held for this dispatch and product spares the query. Otherwise the first
    // detail row found decides, whatever its combination.
    const auto leido = m_origenesProducto.find({IdDespacho, IdProducto});
    const QString origenProducto =
        leido != m_origenesProducto.end()
            ? basFuncionesCompartidas::NullDefault(leido->second, QString())
            : textoNulo(primerValor(
                  QStringLiteral(
                      "SELECT OrigenProducto FROM DespachosDetalle WHERE IdDespachoEncabezado = ") +
                  numero(IdDespacho) + QStringLiteral(" AND IdProducto = ") + numero(IdProducto)));
    // Blank and -1 both mean that the product has no origin of its own here.
    if (!origenProducto.trimmed().isEmpty() && origenProducto.trimmed() != QLatin1String("-1")) {
        const auto nombre = NombreOrigen(platform::CLng(origenProducto));
        // For dispatch 123 and origin 5, no row in xEstados gives "5", a blank name gives "123",
        // and the name China gives "China - 123".
        if (!nombre) return origenProducto;
        if (nombre->trimmed().isEmpty()) return numeroDespacho;
        return *nombre + QStringLiteral(" - ") + numeroDespacho;
    }
    if (Opciones().ControlaOrigen) {
        const QVariant &origen = origenDespacho;
        const auto nombre = origen.isNull() ? std::nullopt : NombreOrigen(platform::CLng(origen));
        // A dispatch whose origin has no name is still named by its number.
        if (!nombre) return numeroDespacho;
        // The number comes first here, "123 - China", the reverse of the text for a product's own
        // origin.
        return numeroDespacho + QStringLiteral(" - ") + *nombre;
    }
    return conLeyenda(Opciones().LeyendaLotes, numeroDespacho);
}

void clsDespachos::VaciarCrearGrillaDespachosTemporal(const QString &strInstancia) {
    // Done before anything can fail, so whatever happens below no remembered rows from an earlier
    // use remain.
    OlvidarFilas();
    try {
        GrillaDespachos grilla = Grilla(strInstancia);
        // m_temporal is set by the Grilla call just above, so the two lines cannot change places.
        // The set belongs to the shared connection, so a table made by one object is only emptied
        // by the next.
        std::set<QString> &hechas = m_temporal->grillasHechas;
        if (hechas.count(grilla.Tabla())) {
            try {
                grilla.Vaciar();
                // Creating the empty list is what starts the remembered copy; without an entry
                // here AgregarAGrilla stores nothing.
                m_filasGrilla[grilla.Tabla()].clear();
                platform::ErrorState::clear();
                return;
            } catch (const platform::VbError &) {
                hechas.erase(grilla.Tabla());  // gone or damaged: made anew below
            }
        }
        if (grilla.Recrear()) {
            hechas.insert(grilla.Tabla());
            m_filasGrilla[grilla.Tabla()].clear();
        } else
            BaseTemporalGrilla::Cerrar();  // a file that cannot take the grid is opened anew next time
    } catch (const platform::VbError &) {
        // Not even opened: the grid keeps what it held, as the next save will see.
    }
    // Database failures end here without reaching the caller, and the error state is cleared so
    // that later code does not take them for its own.
    platform::ErrorState::clear();
}

bool clsDespachos::AgregarRegistroAGrillaDespachos(const QString &Descripcion, Currency Cantidad,
                                                   std::int32_t IdDespacho, const QString &NumeroDespacho,
                                                   const QString &CodigoProducto, Currency PRECIO,
                                                   Currency BON, Currency Alic_IVA, std::int32_t IdProducto,
                                                   std::int32_t Origen, const QString &strInstancia) {
    // Outside the try below: an invalid suffix or a temporary file that cannot be opened throws to
    // the caller, and only a failed insert gives false.
    GrillaDespachos grilla = Grilla(strInstancia);
    RenglonGrillaDespachos r;
    r.Descripcion = Descripcion;
    r.Cant = Cantidad;
    r.IdDespacho = IdDespacho;
    r.Numero = NumeroDespacho;
    r.CodigoProducto = CodigoProducto;
    r.Precio = PRECIO;
    r.Bon = BON;
    r.AlicIva = Alic_IVA.toDouble();
    r.IdProducto = IdProducto;
    r.Origen = Origen;
    try {
        // The false leaves the line's columns Null, and a successful call makes AgregarAGrilla
        // drop the remembered rows of this grid.
        AgregarAGrilla(grilla, r, false);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        return false;
    }
    return true;
}

// The second argument is ignored, so rows of every combination of the product in that dispatch go.
// True means that the statement ran, even if it matched no row.
bool clsDespachos::EliminarProductoDeGrilla(std::int32_t IdProducto, std::int32_t, std::int32_t IdDespacho,
                                            std::int32_t OrdenenGrilla, const QString &strInstancia) {
    try {
        GrillaDespachos grilla = Grilla(strInstancia);
        // Forgotten before the deletion, so the next read asks the table whether or not the
        // statement succeeds.
        m_filasGrilla.erase(grilla.Tabla());
        // OrdenenGrilla is compared with EnFactura, the voucher mark: 12 deletes only the rows
        // marked 12, while 0 or less deletes them whatever their mark.
        grilla.Ejecutar(
            QStringLiteral("DELETE FROM ") + grilla.Tabla() + QStringLiteral(" WHERE IdProducto = ") +
            numero(IdProducto) + QStringLiteral(" AND IdDespacho = ") + numero(IdDespacho) +
            (OrdenenGrilla > 0 ? QStringLiteral(" AND EnFactura = ") + numero(OrdenenGrilla) : QString()));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return false;
    }
    return true;
}

std::int32_t clsDespachos::UltimoRenglonGrilla(const QString &strInstancia) {
    GrillaDespachos grilla = Grilla(strInstancia);
    // Remembered rows are kept in rising order of number, so the last one holds the highest and
    // the query can be spared.
    if (const auto *filas = FilasConocidas(grilla.Tabla()))
        return filas->empty() ? 0 : filas->back().Contador;
    return grilla.UltimoContador();
}

// Always read from the table, even when the rows are remembered.
std::vector<RenglonGrillaDespachos> clsDespachos::RenglonesGrilla(const QString &strInstancia) {
    return Grilla(strInstancia).Renglones(QString());
}

// Reading also marks the row with NroInterno, in the table and in the remembered copy. An unknown
// number gives no row and marks nothing.
std::optional<RenglonGrillaDespachos> clsDespachos::LeerRenglonGrilla(std::int32_t Contador,
                                                                      std::int32_t NroInterno,
                                                                      const QString &strInstancia) {
    std::vector<RenglonGrillaDespachos> leido = LeerRenglonesGrilla({Contador}, NroInterno, strInstancia);
    if (leido.empty()) return std::nullopt;
    return std::move(leido.front());
}

// Returns the rows in the order asked for and marks them with NroInterno, stopping at the first
// number that does not exist. With rows 3 and 4 present, asking for 3, 9, 4 returns and marks only
// 3.
std::vector<RenglonGrillaDespachos> clsDespachos::LeerRenglonesGrilla(
    const std::vector<std::int32_t> &Contadores, std::int32_t NroInterno, const QString &strInstancia) {
    std::vector<RenglonGrillaDespachos> leidos;
    if (Contadores.empty()) return leidos;
    GrillaDespachos grilla = Grilla(strInstancia);
    std::vector<RenglonGrillaDespachos> *filas = FilasConocidas(grilla.Tabla());
    // One query fetches all the rows asked for. They are keyed by number because the table returns
    // them in CONTADOR order, not in the order of the request.
    std::map<std::int32_t, RenglonGrillaDespachos> deLaTabla;
    if (!filas)
        for (RenglonGrillaDespachos &r : grilla.Renglones(GrillaDespachos::ConContador(Contadores)))
            deLaTabla.emplace(r.Contador, std::move(r));
    std::vector<RenglonGrillaDespachos *> conocidos;
    std::vector<std::int32_t> marcados;
    for (std::int32_t contador : Contadores) {
        if (filas) {
            // Numbered in order, so the row is found by halves.
            const auto fila = std::lower_bound(
                filas->begin(), filas->end(), contador,
                [](const RenglonGrillaDespachos &r, std::int32_t c) { return r.Contador < c; });
            // The search stops at the first row not below the number: among 2, 4 and 5, asking for
            // 3 lands on 4, so the number itself must be compared.
            if (fila == filas->end() || fila->Contador != contador) break;
            // The pointers stay valid because nothing is added to the remembered rows before they
            // are used below.
            conocidos.push_back(&*fila);
            leidos.push_back(*fila);
        } else {
            const auto fila = deLaTabla.find(contador);
            if (fila == deLaTabla.end()) break;
            // Copied rather than moved out, so a number that appears twice in the request gives a
            // full row both times.
            leidos.push_back(fila->second);
        }
        leidos.back().EnFactura = NroInterno;
        marcados.push_back(contador);
    }
    // The table is marked before the remembered rows. If the statement throws, they keep their
    // earlier marks, as the table does.
    grilla.MarcarEnFactura(marcados, NroInterno);
    for (RenglonGrillaDespachos *r : conocidos) r->EnFactura = NroInterno;
    return leidos;
}
