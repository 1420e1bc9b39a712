/*
 * Reads data through short-lived recordsets on the main connection: a routine opens one, tests it
 * for rows, takes its value and releases it. The helpers that test, move, search and close go
 * through one guard that swallows the error, clears the global error state and gives a neutral
 * answer. Errors from opening a statement are not guarded and reach the caller. The proposal of a
 * key combines both, since it opens unguarded and then searches guarded.
 */
#include "data/basFuncionesCompartidasADO.h"

#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextCodec.h"

#include <cmath>
#include <cstdint>

namespace basFuncionesCompartidasADO {

using platform::VbError;
using platform::db::CursorType;
using platform::db::LockType;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

// Runs a probe whose failure is passed over: the error is cleared and the neutral answer given.
template <typename F, typename R>
R sinErrores(F &&accion, R neutro) {
    try {
        return accion();
    } catch (const std::exception &) {
        platform::ErrorState::clear();
        return neutro;
    }
}

QString textoNumero(double valor) {
    return platform::CStr(QVariant(valor));
}

// The default cursor is static because callers go to the last row and search again from the first;
// one that reads a single row can ask for less.
std::unique_ptr<Recordset> abrir(const QString &sql, CursorType cursor = CursorType::Static) {
    auto rs = std::make_unique<Recordset>();
    rs->open(sql, data::ConexionPrincipalAbierta(), cursor, LockType::ReadOnly);
    return rs;
}

QString sentenciaProximoId(const QString &Tabla, const QString &CampoClave, const QString &SegundoCampoOrden,
                           const QString &seleccionado, const QString &Condicion) {
    QString sql = "SELECT c." + seleccionado + " FROM " + Tabla + " c";
    // The condition is joined without parentheses, so one that holds an OR must bring its own, or
    // the AND binds only to its last part. Its columns can use the alias c.
    sql += Condicion.isEmpty() ? QStringLiteral(" WHERE NOT IsNull(c.")
                               : " WHERE " + Condicion + " AND NOT IsNull(c.";
    sql += seleccionado + ") ";
    // With no key there is no order, and the last row is whichever the engine gives last. With a
    // second column the key sorts by its own type, without VAL, so a text key 99 then comes after
    // 100.
    if (!CampoClave.isEmpty()) {
        // Numeric order of the key's text, so a text key 99 comes before 100.
        if (SegundoCampoOrden.isEmpty())
            sql += " ORDER BY VAL(c." + CampoClave + ") ASC";
        else
            sql += " ORDER BY c." + CampoClave + ", c." + SegundoCampoOrden + " ASC";
    }
    return sql;
}

// The highest value below the proposal that fits the width and is not taken; 0 when every value
// from 1 up is taken or too wide, so the search always ends.
double ajustarAlAncho(Recordset &rs, const QString &CampoClave, double valor, int AnchoMaximo) {
    // With width 3 and a proposal of 1000, the text has four characters, so 999 is tried next,
    // then 998, until one is not found. Each try moves the recordset's cursor.
    while (valor >= 1 && (textoNumero(valor).size() > AnchoMaximo ||
                          BuscarRegistro(&rs, CampoClave + " = '" + textoNumero(valor) + "'")))
        valor -= 1;
    return valor >= 1 ? valor : 0;
}

}  // namespace

double ProximoId(const QString &Tabla, const QString &CampoClave, const QString &SegundoCampoOrden,
                 const QString &CampoSeleccionado, const QString &Condicion, int AnchoMaximo) {
    const QString seleccionado = CampoSeleccionado.isEmpty() ? CampoClave : CampoSeleccionado;
    auto rs = abrir(sentenciaProximoId(Tabla, CampoClave, SegundoCampoOrden, seleccionado, Condicion));
    double valor = 1;
    if (!RecordsetVacio(rs.get())) {
        MoverUltimo(rs.get());
        // The last row in the statement's order decides: keys 9, 99 and 100 in VAL order give 101.
        // When another field is selected, it is that field's value in the last row by key.
        valor = platform::Val(rs->field(0).value().toString()) + 1;
    }
    // Comes after the value is read, because the search moves the cursor off the last row. A width
    // of 0 means no limit.
    if (AnchoMaximo != 0) valor = ajustarAlAncho(*rs, CampoClave, valor, AnchoMaximo);
    CerrarRecordset(rs);
    return valor;
}

void CerrarRecordset(std::unique_ptr<Recordset> &rs) {
    sinErrores(
        [&] {
            if (rs && rs->isOpen()) rs->close();
            return true;
        },
        false);
    // Outside the guard, so the caller's pointer ends null even when closing failed, and a second
    // call does nothing.
    rs.reset();
}

void CerrarConexion(std::shared_ptr<Connection> &cn) {
    sinErrores(
        [&] {
            // Closes the connection for everyone who shares it; the reset below drops only this
            // reference.
            if (cn && cn->isOpen()) cn->close();
            return true;
        },
        false);
    cn.reset();
}

bool RecordsetVacio(const Recordset *rs) {
    // A failed test counts as empty, so callers that check first skip the read. Past the last row
    // of a filled recordset only EOF holds, and that is not empty.
    return sinErrores(
        [&] {
            if (!rs || !rs->isOpen()) return true;
            return rs->BOF() && rs->EOF_();
        },
        true);
}

void MoverPrimero(Recordset *rs) {
    sinErrores(
        [&] {
            if (!RecordsetVacio(rs)) rs->moveFirst();
            return true;
        },
        false);
}

void MoverUltimo(Recordset *rs) {
    sinErrores(
        [&] {
            if (!RecordsetVacio(rs)) rs->moveLast();
            return true;
        },
        false);
}

long CantidadRegistros(Recordset &rs) {
    if (RecordsetVacio(&rs)) return 0;
    rs.moveLast();
    rs.moveFirst();
    return rs.recordCount();
}

bool BuscarRegistro(Recordset *rs, const QString &Criterio) {
    if (Criterio.isEmpty() || RecordsetVacio(rs)) return false;
    return sinErrores(
        [&] {
            // Find looks from the current row on, so a match before the cursor would be missed
            // without this. After a search with no match the cursor stands past the last row, and
            // no field can be read until it is moved.
            rs->moveFirst();
            rs->find(Criterio);
            return !rs->EOF_();
        },
        false);
}

bool EliminarTabla(Connection *cn, const QString &Tabla) {
    return sinErrores(
        [&] {
            if (!cn) data::FaltaObjeto();
            // On MySQL a DROP TABLE commits the open transaction by itself, so it does not belong
            // inside work that may have to be undone.
            cn->execute("DROP TABLE " + Tabla);
            return true;
        },
        false);
}

QString ValorComodin(const QString &IdComodin, int IdCampo, const QString &Tabla) {
    // The identifier arrives as text but is compared as a number. Only the first row is read, and
    // no row gives an empty text.
    auto rs = abrir(
        "select Valor from ComodinesValores,Comodines where Comodines.IdComodin=ComodinesValores.IdComodin"
        " and ComodinesValores.IdCampo=" +
            SqlQuote::number(static_cast<long long>(IdCampo)) + " and Comodines.IdComodin=" +
            SqlQuote::number(static_cast<long long>(platform::CLng(IdComodin))) +
            " and Comodines.Tabla=" + SqlQuote::text(Tabla),
        CursorType::ForwardOnly);
    QString valor;
    if (!rs->EOF_())
        valor = basFuncionesCompartidas::NullDefault(rs->field(QStringLiteral("Valor")).value(), QString());
    CerrarRecordset(rs);
    return valor;
}

int MonedaComprobante(const QString &Tabla, int NroInterno) {
    auto rs = abrir("SELECT Moneda FROM " + Tabla +
                    " WHERE NroInterno = " + SqlQuote::number(static_cast<long long>(NroInterno)));
    // Currency 1 stands both for a voucher that is not found and for one whose Moneda is Null.
    int moneda = 1;
    if (!RecordsetVacio(rs.get()))
        moneda = platform::CLng(basFuncionesCompartidas::NullDefault(
            rs->field(QStringLiteral("Moneda")).value(), QStringLiteral("1")));
    CerrarRecordset(rs);
    return moneda;
}

QString TextoNumeroComprobante(int NroInterno, bool ConLetra, bool ConBoca, bool Formateado) {
    auto rs = abrir("SELECT * FROM Facturas WHERE NroInterno = " +
                    SqlQuote::number(static_cast<long long>(NroInterno)));
    QString texto;
    if (!RecordsetVacio(rs.get())) {
        // Letter A, Boca 3 and Numero 125 give "A 0003- 00000125" formatted and "A 3- 125"
        // otherwise. The blank before the number is added in every case, so the number alone
        // starts with one; a voucher not found gives an empty text.
        const auto formato = [&](const QVariant &valor, const QString &mascara) {
            return Formateado ? platform::Format(valor, mascara) : valor.toString();
        };
        if (ConLetra) texto += rs->field(QStringLiteral("Letra")).value().toString() + ' ';
        if (ConBoca)
            texto += formato(rs->field(QStringLiteral("Boca")).value(), QStringLiteral("0000")) + '-';
        texto += ' ';
        texto += formato(basFuncionesCompartidas::NullDefault(rs->field(QStringLiteral("Numero")).value(),
                                                              QStringLiteral("0")),
                         QStringLiteral("00000000"));
    }
    CerrarRecordset(rs);
    return texto;
}

}  // namespace basFuncionesCompartidasADO

namespace basFuncionesCompartidasADO {

// "AB" gives 65+17 and 66+17, in all 165; times 21, divided by 3, times 11 and times 13 makes
// 165165. "BA" gives the same, and an empty text gives "0".
QString CalcularCodigoNumerico(const QString &texto) {
    // The addend and factors are part of the stored form: the family's programs must agree on them.
    constexpr std::int16_t Sumando = 17;
    double suma = 0;
    for (const char c : platform::TextCodec::toWindows1252(texto)) {
        // Through unsigned char, a byte above 127 counts as positive: 241 adds 258, where a signed
        // char would add 2.
        const auto codigo = static_cast<std::int16_t>(static_cast<unsigned char>(c) + Sumando);
        suma += codigo;
    }
    suma = suma * 21;
    suma = suma / 3;
    suma = suma * 11;
    suma = suma * 13;
    return platform::CStr(suma);
}

}  // namespace basFuncionesCompartidasADO
