/*
 * Builds and runs the SQL of one work table in the temporary database, turning its rows into
 * RenglonGrillaDespachos values and back. The table name is fixed and checked at construction, and
 * every statement is composed around it. A save first makes or empties the table, then adds rows
 * that the database numbers, and later reads or marks them by those numbers. The object keeps no
 * rows of its own, so each answer comes from the table as it stands.
 */
#include "dispatches/GrillaDespachos.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TableCounter.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using platform::Currency;

constexpr long LlamadaNoValida = 5;  // VB's "Invalid procedure call or argument"

QString numero(long long valor) {
    return platform::db::SqlQuote::number(valor);
}

// Null reads as empty text, because a row added without the line's data leaves those columns Null.
QString texto(const QVariant &valor) {
    return valor.isNull() ? QString() : platform::CStr(valor);
}

Currency moneda(const QVariant &valor) {
    return valor.isNull() ? Currency() : platform::CCur(valor);
}

// The caller chooses what Null becomes: 0 for ids and counters, -1 for the origin code, which is
// also the struct's default.
std::int32_t entero(const QVariant &valor, std::int32_t siNulo) {
    return valor.isNull() ? siNulo : platform::CLng(valor);
}

// Letters and digits only: the suffix is part of the table's name.
QString nombreTabla(const QString &strInstancia) {
    // An empty suffix passes and gives the plain name GrillaDespachos; "A_1" passes too, while
    // "A-1" is refused.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!valido.match(strInstancia).hasMatch())
        throw platform::VbError(LlamadaNoValida,
                                QStringLiteral("Nombre de instancia no válido para la grilla de despachos."));
    return QStringLiteral("GrillaDespachos") + strInstancia;
}

// Columns are read by name, so the order in which the CREATE statement lists them does not matter
// here, but a renamed column must be changed in both places.
RenglonGrillaDespachos leerRenglon(platform::db::Recordset &rs) {
    RenglonGrillaDespachos r;
    r.Contador = entero(rs.value(QStringLiteral("CONTADOR")), 0);
    r.Descripcion = texto(rs.value(QStringLiteral("Descripcion")));
    r.Cant = moneda(rs.value(QStringLiteral("Cant")));
    r.IdDespacho = entero(rs.value(QStringLiteral("IdDespacho")), 0);
    r.Numero = texto(rs.value(QStringLiteral("Numero")));
    r.CodigoProducto = texto(rs.value(QStringLiteral("CodigoProducto")));
    r.Precio = moneda(rs.value(QStringLiteral("Precio")));
    r.Bon = moneda(rs.value(QStringLiteral("Bon")));
    // Kept as the raw value, so an unknown rate stays Null and is not confused with a rate of 0.
    r.AlicIva = rs.value(QStringLiteral("ALIC_IVA"));
    r.IdProducto = entero(rs.value(QStringLiteral("IdProducto")), 0);
    r.IdCombinacion = entero(rs.value(QStringLiteral("IdCombinacion")), 0);
    r.Origen = entero(rs.value(QStringLiteral("Origen")), -1);
    r.Unidad = texto(rs.value(QStringLiteral("Unidad")));
    r.Unidad_1 = texto(rs.value(QStringLiteral("Unidad_1")));
    r.Comision = moneda(rs.value(QStringLiteral("Comision")));
    r.IVAVentas = texto(rs.value(QStringLiteral("IVAVENTAS")));
    r.GNEVENTAS = texto(rs.value(QStringLiteral("GNEVENTAS")));
    r.IVACompras = texto(rs.value(QStringLiteral("IVACOMPRAS")));
    r.GNECompras = texto(rs.value(QStringLiteral("GNECOMPRAS")));
    r.Importe = moneda(rs.value(QStringLiteral("Importe")));
    r.EnFactura = entero(rs.value(QStringLiteral("EnFactura")), 0);
    return r;
}

}  // namespace

// Only a reference to the connection is kept, so the connection must outlive the grid. The suffix
// is checked here, before any statement can be composed with it.
GrillaDespachos::GrillaDespachos(platform::db::Connection &conexion, const QString &strInstancia)
    : m_conexion(conexion), m_tabla(nombreTabla(strInstancia)) {}

bool GrillaDespachos::Recrear() {
    const QString crear =
        QStringLiteral("CREATE TABLE ") + m_tabla +
        // The purchase VAT columns at the end are read by the voucher writer for purchase vouchers.
        QStringLiteral(
            " (Descripcion TEXT(255), Cant CURRENCY, IdDespacho LONG, Numero TEXT(25), "
            "CodigoProducto TEXT(15), Precio CURRENCY, Bon CURRENCY, ALIC_IVA CURRENCY, "
            "IdProducto LONG, Origen LONG,Unidad TEXT(20),Unidad_1 TEXT(20), Comision "
            "CURRENCY,IVAVENTAS TEXT(10), GNEVENTAS TEXT(10), IdCombinacion LONG,Importe "
            "CURRENCY, CONTADOR COUNTER, EnFactura LONG, IVACOMPRAS TEXT(10), GNECOMPRAS "
            "TEXT(10))");
    // Turns a database failure into false and clears the error state, so the next statement still
    // runs. Any other exception passes through to the rollback below.
    const auto intentar = [this](const QString &sql) {
        try {
            m_conexion.execute(sql);
            return true;
        } catch (const platform::VbError &) {
            platform::ErrorState::clear();
            return false;
        }
    };
    bool creada = false;
    // One commit for the four.
    m_conexion.beginTrans();
    try {
        intentar(QStringLiteral("DELETE FROM ") + m_tabla);
        intentar(QStringLiteral("DROP TABLE ") + m_tabla);
        // Only this result reaches the caller. If the old table could not be dropped, its name is
        // still taken, so the creation fails and the answer is false. A failure of the index does
        // not change the answer.
        creada = intentar(crear);
        intentar(QStringLiteral("CREATE INDEX ix_") + m_tabla + QStringLiteral("_Producto ON ") + m_tabla +
                 QStringLiteral(" (IdProducto, IdCombinacion)"));
        m_conexion.commitTrans();
    } catch (...) {
        m_conexion.rollbackTrans();
        throw;
    }
    return creada;
}

void GrillaDespachos::Vaciar() {
    m_conexion.beginTrans();
    try {
        m_conexion.execute(QStringLiteral("DELETE FROM ") + m_tabla);
        // Restarted in the same transaction as the deletion, so a failure here brings the deleted
        // rows back instead of leaving an empty table with the old count.
        platform::db::restartCounter(m_conexion, m_tabla);
        m_conexion.commitTrans();
    } catch (...) {
        m_conexion.rollbackTrans();
        throw;
    }
}

std::int32_t GrillaDespachos::Agregar(const RenglonGrillaDespachos &r, bool conDatosDeLinea) {
    // Names and values are paired by position, so both lists must grow together and in the same
    // order. EnFactura is not among them: it stays Null, read back as 0, until MarcarEnFactura
    // writes it.
    QStringList columnas = {"Descripcion", "Cant", "IdDespacho", "Numero",     "CodigoProducto",
                            "Precio",      "Bon",  "ALIC_IVA",   "IdProducto", "Origen"};
    std::vector<QVariant> valores = {
        r.Descripcion,       r.Cant.toDouble(), r.IdDespacho, r.Numero,     r.CodigoProducto,
        r.Precio.toDouble(), r.Bon.toDouble(),  r.AlicIva,    r.IdProducto, r.Origen};
    if (conDatosDeLinea) {
        columnas << "Unidad"
                 << "Unidad_1"
                 << "Comision"
                 << "IVAVENTAS"
                 << "GNEVENTAS"
                 << "IdCombinacion"
                 << "Importe"
                 << "IVACOMPRAS"
                 << "GNECOMPRAS";
        valores.insert(valores.end(), {r.Unidad, r.Unidad_1, r.Comision.toDouble(), r.IVAVentas, r.GNEVENTAS,
                                       r.IdCombinacion, r.Importe.toDouble(), r.IVACompras, r.GNECompras});
    }
    const QVariant contador = m_conexion.driver().insertRow(m_tabla, columnas, valores);
    // The number the database gave the row is the only handle later reads and marks have on it;
    // Null becomes 0.
    return entero(contador, 0);
}

std::map<std::int32_t, Currency> GrillaDespachos::CantidadPorDespacho(std::int32_t IdProducto,
                                                                      std::int32_t IdCombinacion) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT IdDespacho, Sum(Cant) AS TotCant FROM ") + m_tabla +
                QStringLiteral(" WHERE IdProducto = ") + numero(IdProducto) +
                QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion) +
                QStringLiteral(" GROUP BY IdDespacho"),
            m_conexion);
    // Rows of 3 and 2 units from dispatch 7 give the entry 7 with 5. A dispatch the grid does not
    // use for this product has no entry, so a caller must take a missing key as nothing used.
    std::map<std::int32_t, Currency> cantidades;
    for (; !rs.EOF_(); rs.moveNext())
        cantidades[entero(rs.field(0).value(), 0)] = moneda(rs.field(1).value());
    return cantidades;
}

std::optional<RenglonGrillaDespachos> GrillaDespachos::Leer(std::int32_t Contador) {
    std::vector<RenglonGrillaDespachos> renglones =
        Renglones(QStringLiteral("CONTADOR = ") + numero(Contador));
    if (renglones.empty()) return std::nullopt;
    return renglones.front();
}

void GrillaDespachos::MarcarEnFactura(const std::vector<std::int32_t> &Contadores, std::int32_t NroInterno) {
    // An empty list would produce "IN ()", which is not a valid condition.
    if (Contadores.empty()) return;
    m_conexion.execute(QStringLiteral("UPDATE ") + m_tabla + QStringLiteral(" SET EnFactura = ") +
                       numero(NroInterno) + QStringLiteral(" WHERE ") + ConContador(Contadores));
}

// The numbers 3, 4 and 7 give "CONTADOR IN (3,4,7)". The order of the list has no effect on the
// order of the rows found.
QString GrillaDespachos::ConContador(const std::vector<std::int32_t> &Contadores) {
    QStringList lista;
    for (std::int32_t contador : Contadores) lista << numero(contador);
    return QStringLiteral("CONTADOR IN (") + lista.join(QLatin1Char(',')) + QStringLiteral(")");
}

std::vector<RenglonGrillaDespachos> GrillaDespachos::Renglones(const QString &condicion) {
    platform::db::Recordset rs;
    // The condition goes into the statement as it is given, so the caller must quote its values,
    // and it cannot bring its own ORDER BY.
    rs.open(QStringLiteral("SELECT * FROM ") + m_tabla +
                (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion) +
                QStringLiteral(" ORDER BY CONTADOR"),
            m_conexion);
    std::vector<RenglonGrillaDespachos> renglones;
    for (; !rs.EOF_(); rs.moveNext()) renglones.push_back(leerRenglon(rs));
    return renglones;
}

std::int32_t GrillaDespachos::UltimoContador() {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT MAX(CONTADOR) FROM ") + m_tabla, m_conexion);
    // MAX over an empty table returns one row holding Null rather than no row, so both cases are
    // tested.
    if (rs.EOF_() || rs.field(0).value().isNull()) return 0;
    return static_cast<std::int32_t>(platform::CLng(rs.field(0).value()));
}

// The statement goes straight to the table. A caller that remembers rows, as clsDespachos does,
// has to forget them itself when the statement changes any.
long GrillaDespachos::Ejecutar(const QString &sql) {
    return m_conexion.execute(sql);
}
