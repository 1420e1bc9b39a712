/*
 * Finds an origin voucher by its typed number and reads what hangs on it: seller, customer and
 * delivery addresses. Buscar runs the statement of Sentencia and hands back the ids of the first
 * row, which NumeroVendedor, NombreCliente and DomiciliosEntrega take as input. When it finds
 * nothing, YaProcesado and Discrepancias query the stored vouchers again with looser conditions to
 * tell why. TablasDeTipo chooses the table pair for all voucher statements, so a type is looked
 * up, counted and explained in the same tables.
 */
#include "mainwindow/ComprobanteOrigen.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "selectors/clsComodines.h"

#include <QRegularExpression>
#include <vector>

namespace ComprobanteOrigen {

namespace {

using consultas::Consulta;
using consultas::numero;
using platform::db::SqlQuote::text;

QString nullDefault(const QVariant &valor, const QString &porDefecto) {
    return basFuncionesCompartidas::NullDefault(valor, porDefecto);
}

// A whole number as the user typed it, digits only.
std::optional<long long> numeroEntero(const QString &texto) {
    // Eighteen digits is the longest length at which every number fits a signed 64-bit integer, so
    // toLongLong cannot overflow. Signs, decimals and an empty text do not match: "-3" and "1.5"
    // give no number, while " 42 " gives 42.
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,18}$"));
    const QString limpio = texto.trimmed();
    if (!digitos.match(limpio).hasMatch()) return std::nullopt;
    return limpio.toLongLong();
}

}  // namespace

// No type is refused: a number outside the four listed ones falls to Facturas. The table choice in
// ConsultaBusqueda gives the same four types to Presupuestos, and the two must stay in step for a
// voucher picked there to be found here.
Tablas TablasDeTipo(std::int32_t tipo) {
    if (tipo == 10 || tipo == 13 || tipo == 14 || tipo == 15)
        return {QStringLiteral("Presupuestos pre"), QStringLiteral("Presupuestos_Articulos pa"),
                QStringLiteral("Presupuestos"), 0};
    return {QStringLiteral("Facturas pre"), QStringLiteral("Facturas_Articulos pa"),
            QStringLiteral("Facturas"), 1};
}

// Of the user's input, the number reaches the SQL only after it has passed as digits, and the
// letter goes through the SQL quoting.
QString Sentencia(const Busqueda &b) {
    const auto numeroVoucher = numeroEntero(b.numero);
    if (!numeroVoucher) return QString();
    const Tablas tablas = TablasDeTipo(b.tipo);
    QString condiciones;
    if (!b.letra.trimmed().isEmpty())
        condiciones += QStringLiteral(" AND pre.Letra =") + text(b.letra.trimmed()) + QLatin1Char(' ');
    if (b.estado > 0)
        condiciones += QStringLiteral(" AND pre.idestado =") + numero(b.estado) + QLatin1Char(' ');
    // NroInterno is added to the other conditions instead of replacing them, so a picked voucher
    // whose number or letter no longer agrees with the window gives no row.
    if (b.nroInterno) condiciones += QStringLiteral(" AND pre.NroInterno = ") + numero(*b.nroInterno);
    // The inner joins with the lines and with productos mean that a voucher without lines, or with
    // lines of unknown products only, returns nothing. The last check of Discrepancias exists to
    // explain that case.
    return QStringLiteral(
               " SELECT  pre.idvendedor,pa.cantidad as CantidadTotal,pa.Precio, pa.Alic_Iva, pa.nrointerno, "
               "pre.idcliente,pa.descuento,p.numero as CodProdPrincipal ") +
           QStringLiteral(" FROM ") + tablas.lineas + QStringLiteral(" , productos p, ") + tablas.cabecera +
           QStringLiteral(
               " WHERE p.idproducto = pa.idproducto AND pa.nrointerno = pre.nrointerno AND "
               "pre.Numero = ") +
           numero(*numeroVoucher) + QStringLiteral(" AND pre.Tipo = ") + numero(b.tipo) +
           QStringLiteral(" AND pre.Empresa = ") + numero(b.empresa) + condiciones +
           QStringLiteral(" AND pre.Sucursal = ") + numero(b.sucursal);
}

// Reads only the first row. All lines of one voucher carry the same three header values, so one
// row is enough; if several vouchers match, nroInterno is what fixes the choice.
std::optional<Encontrado> Buscar(const Busqueda &busqueda) {
    const QString sql = Sentencia(busqueda);
    if (sql.isEmpty()) return std::nullopt;
    Consulta consulta(sql);
    if (consulta.vacia()) return std::nullopt;
    return Encontrado{consulta.valor(QStringLiteral("idvendedor")),
                      consulta.valor(QStringLiteral("idcliente")),
                      consulta.valor(QStringLiteral("nrointerno"))};
}

bool YaProcesado(const Busqueda &b) {
    const auto numeroVoucher = numeroEntero(b.numero);
    if (!numeroVoucher) return false;
    // Counts headers alone, without the join to lines and products and without looking at the
    // state or nroInterno of the search, so it can report a voucher that Buscar passes over.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + TablasDeTipo(b.tipo).nombre +
                  QStringLiteral(" WHERE Numero = ") + numero(*numeroVoucher) +
                  QStringLiteral(" AND Tipo = ") + numero(b.tipo) + QStringLiteral(" AND Empresa = ") +
                  numero(b.empresa) + QStringLiteral(" AND Sucursal = ") + numero(b.sucursal) +
                  QStringLiteral(" AND NOT (IsNull(Siguiente) OR Siguiente = '')");
    if (!b.letra.trimmed().isEmpty()) sql += QStringLiteral(" AND Letra = ") + text(b.letra.trimmed());
    const auto procesados = consultas::primerValor(sql);
    return procesados && platform::Val(platform::CStr(*procesados)) > 0;
}

namespace {

// The part of a voucher header that Discrepancias compares in memory. The letter is trimmed, and a
// Null letter is held as an empty text.
struct Cabecera {
    QString letra;
    std::int32_t estado;
    long long nroInterno;
};

// A state without a row, or with a Null name, is shown by its number: state 7 then reads "7", so
// the message always has something to name.
QString nombreEstado(std::int32_t estado) {
    const auto nombre = consultas::primerValor(
        QStringLiteral("SELECT Nombre FROM EstadoDeComprobantes WHERE IdEstado = ") + numero(estado));
    return nombre ? nullDefault(*nombre, QString::number(estado)) : QString::number(estado);
}

// Vouchers of one number can repeat a letter or state: "A", "B", "A" reads "A o B".
QString unoUOtro(QStringList nombres) {
    nombres.removeDuplicates();
    return nombres.join(QStringLiteral(" o "));
}

// "tiene letra X", "no tiene letra", or both when vouchers of the number differ.
QString queLetraTiene(QStringList letras) {
    // Empty letters are taken out first and remembered, so that they do not leave a gap in the
    // joined text: "A", "", "B" gives "tiene letra A o B o ninguna".
    const bool alguno = letras.removeAll(QString()) > 0;
    if (letras.isEmpty()) return QStringLiteral("no tiene letra");
    return QStringLiteral("tiene letra ") + unoUOtro(letras) +
           (alguno ? QStringLiteral(" o ninguna") : QString());
}

}  // namespace

// Repeats the look-up in memory one criterion at a time: number, letter, state, then lines. The
// vouchers still in question shrink at each step that matches, and each step that fails adds a
// line.
QStringList Discrepancias(const Busqueda &b, const QString &nombreTipo) {
    const auto numeroVoucher = numeroEntero(b.numero);
    if (!numeroVoucher)
        return {QStringLiteral("Número: \"") + b.numero.trimmed() + QStringLiteral("\" no es un número.")};
    const Tablas tablas = TablasDeTipo(b.tipo);
    const QString cual = nombreTipo + QLatin1Char(' ') + QString::number(*numeroVoucher);
    std::vector<Cabecera> cabeceras;
    {
        // Letter and state are left out of the conditions on purpose: the vouchers that differ in
        // them are the ones to be described. The nroInterno of the search is not used either. The
        // enclosing braces end this query before the later ones are opened.
        Consulta consulta(QStringLiteral("SELECT Letra, IdEstado, NroInterno FROM ") + tablas.nombre +
                          QStringLiteral(" WHERE Numero = ") + numero(*numeroVoucher) +
                          QStringLiteral(" AND Tipo = ") + numero(b.tipo) +
                          QStringLiteral(" AND Empresa = ") + numero(b.empresa) +
                          QStringLiteral(" AND Sucursal = ") + numero(b.sucursal));
        for (platform::db::Recordset &rs = consulta.rs(); !rs.EOF_(); rs.moveNext())
            cabeceras.push_back(
                {nullDefault(rs.value(QStringLiteral("Letra")), QString()).trimmed(),
                 static_cast<std::int32_t>(consultas::enteroDe(rs.value(QStringLiteral("IdEstado")), "0")),
                 consultas::enteroDe(rs.value(QStringLiteral("NroInterno")), "0")});
    }
    if (cabeceras.empty())
        return {QStringLiteral("Número: no hay ningún ") + cual +
                QStringLiteral(" en la empresa y sucursal elegidas.")};

    QStringList lineas;
    const QString letra = b.letra.trimmed();
    std::vector<Cabecera> candidatos;
    QStringList letras;
    for (const Cabecera &c : cabeceras) {
        // The letters of all vouchers are collected, matching or not, because the message needs
        // them only when none matched.
        letras << c.letra;
        // An empty letter filter accepts every voucher; otherwise letters are compared without
        // regard to case.
        if (letra.isEmpty() || c.letra.compare(letra, Qt::CaseInsensitive) == 0) candidatos.push_back(c);
    }
    if (candidatos.empty()) {
        lineas << QStringLiteral("Letra: el ") + cual + QLatin1Char(' ') + queLetraTiene(letras) +
                      QStringLiteral("; se buscó con letra ") + letra + QLatin1Char('.');
        // Whether its state matches as well is told of the vouchers of the number.
        candidatos = cabeceras;
    }
    // After a failed letter this runs over all vouchers of the number. With vouchers A in state 2
    // and B in state 5, a search for letter C in state 5 reports only the letter, as B has the
    // state.
    if (b.estado > 0) {
        QStringList estados;
        std::vector<Cabecera> enEstado;
        for (const Cabecera &c : candidatos) {
            if (c.estado == b.estado)
                enEstado.push_back(c);
            else
                estados << nombreEstado(c.estado);
        }
        if (enEstado.empty())
            lineas << QStringLiteral("Estado: el ") + cual + QStringLiteral(" está en estado ") +
                          unoUOtro(estados) + QStringLiteral("; se buscó en estado ") +
                          nombreEstado(b.estado) + QLatin1Char('.');
        else
            candidatos = enEstado;
    }
    // The lines are examined only when nothing else was wrong, so the missing articles are never
    // reported together with a letter or state.
    if (!lineas.isEmpty()) return lineas;
    // Number, letter and state match: the look-up takes only vouchers with lines of known products.
    for (const Cabecera &c : candidatos) {
        const auto lineasConProducto = consultas::primerValor(
            QStringLiteral("SELECT COUNT(*) FROM ") + tablas.lineas +
            QStringLiteral(" , productos p WHERE p.idproducto = pa.idproducto AND pa.nrointerno = ") +
            numero(c.nroInterno));
        // One candidate with a known product is enough to leave the failure unexplained, and the
        // empty list says so.
        if (lineasConProducto && platform::Val(platform::CStr(*lineasConProducto)) > 0) return {};
    }
    return {QStringLiteral("Artículos: el ") + cual + QStringLiteral(" no tiene artículos.")};
}

std::optional<QString> NumeroVendedor(const QVariant &idVendedor) {
    const long long id = idVendedor.isNull() ? 0 : platform::CLng(idVendedor);
    Consulta consulta(QStringLiteral("SELECT Numero FROM Vendedores WHERE idVendedor = ") + numero(id));
    if (consulta.vacia()) return std::nullopt;
    // A seller whose Numero is Null gives an empty text, which differs from the nullopt of a
    // seller without a row.
    return nullDefault(consulta.valor(QStringLiteral("Numero")), QString());
}

std::optional<QString> NombreCliente(const QVariant &idCliente) {
    // A Null customer ends here without a query, unlike NumeroVendedor, which looks for id 0.
    if (idCliente.isNull()) return std::nullopt;
    Consulta consulta(QStringLiteral("SELECT Nombre FROM Clientes WHERE idCliente = ") +
                      numero(static_cast<long long>(platform::CLng(idCliente))));
    if (consulta.vacia()) return std::nullopt;
    return nullDefault(consulta.valor(QStringLiteral("Nombre")), QString());
}

std::optional<Vendedor> BuscarVendedor(std::int32_t empresa, const QString &numeroVendedor) {
    // Sellers are numbered: a text that is no whole number names none (MySQL would read "2x" as 2).
    if (!numeroEntero(numeroVendedor)) return std::nullopt;
    Consulta consulta(QStringLiteral("SELECT Nombre,idVendedor FROM Vendedores") +
                      QStringLiteral(" WHERE Empresa= ") + numero(empresa) +
                      QStringLiteral(" AND Numero = ") + text(numeroVendedor));
    if (consulta.vacia()) return std::nullopt;
    // The id is handed on as text, and "-1" stands in for a Null one.
    return Vendedor{nullDefault(consulta.valor(QStringLiteral("Nombre")), QString()),
                    nullDefault(consulta.valor(QStringLiteral("idVendedor")), QStringLiteral("-1"))};
}

QStringList DomiciliosEntrega(std::int32_t idCliente, std::int32_t empresa) {
    // The table name and the company are set before the first GetComodinValue, which is called
    // with neither of them.
    clsComodines comodines;
    comodines.SetTable(QStringLiteral("CLIENTES"));
    comodines.OpenClass(empresa);
    QStringList domicilios;
    {
        Consulta cliente(
            QStringLiteral("SELECT Domicilio, DomicilioDeposito FROM Clientes WHERE IdCliente = ") +
            numero(idCliente));
        const bool hay = !cliente.vacia();
        // Both entries are added even when the customer has no row, so the values of the
        // additional fields start at position 2 in every case.
        domicilios << (hay ? nullDefault(cliente.valor(QStringLiteral("Domicilio")), QString()) : QString())
                   << (hay ? nullDefault(cliente.valor(QStringLiteral("DomicilioDeposito")), QString())
                           : QString());
    }
    // "DOMICILIOENTREGA" has exactly 16 letters, the length cut from the name. Upper-casing makes
    // "DomicilioEntrega2" match too, so a company can have several such fields.
    Consulta campos(QStringLiteral("SELECT IdComodin FROM Comodines WHERE Tabla = 'CLIENTES' AND "
                                   "UCASE(Left(Nombre,16))='DOMICILIOENTREGA' AND Empresa = ") +
                    numero(empresa));
    for (platform::db::Recordset &rs = campos.rs(); !rs.EOF_(); rs.moveNext())
        domicilios << comodines.GetComodinValue(platform::CLng(rs.value(QStringLiteral("IdComodin"))),
                                                idCliente, 0);
    return domicilios;
}

// Reads by NroInterno within the table of the type. The type has to be the one the voucher was
// listed under, since Facturas and Presupuestos number their rows apart.
std::optional<Elegido> LetraYNumero(std::int32_t tipo, std::int32_t nroInterno) {
    Consulta consulta(QStringLiteral("SELECT Letra, Numero FROM ") + TablasDeTipo(tipo).nombre +
                      QStringLiteral(" WHERE NroInterno = ") + numero(nroInterno));
    if (consulta.vacia()) return std::nullopt;
    return Elegido{nullDefault(consulta.valor(QStringLiteral("Letra")), QString()),
                   nullDefault(consulta.valor(QStringLiteral("Numero")), QStringLiteral("0"))};
}

}  // namespace ComprobanteOrigen
