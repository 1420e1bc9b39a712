/*
 * Keeps the serial numbers of one product and combination in ProductosNroSerie, where a serial may
 * have past rows and a current one marked Ultimo = 'S'. OpenClass loads the current rows into
 * m_rs, and the listing, searching, inserting and deleting methods work on that recordset, so it
 * must come first. GetProducto works the other way, from a serial to its product, and can reopen
 * the object on what it finds. Modify and the clean-up after a deleted voucher write to the table
 * by SQL instead. Steps that may fail mostly run inside Intentar, which lets the user retry,
 * ignore or abort.
 */
#include "dispatches/clsNumeroSerie.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

using consultas::numero;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
namespace SqlQuote = platform::db::SqlQuote;

// Stands for "no date" in both directions: fechaDe returns it for a Null column, and Insert and
// Modify store no date when they are given it. It is one day after FechaCero, so the two must not
// be swapped.
const QDateTime clsNumeroSerie::SinFecha(QDate(1899, 12, 31), QTime(0, 0));
// The zero of VB dates. GetFechaEntrada and GetFechaSalida return it when the serial is not found,
// which keeps that case apart from a serial found without a date (SinFecha).
const QDateTime clsNumeroSerie::FechaCero(QDate(1899, 12, 30), QTime(0, 0));

namespace {

// Begins with a space because Intentar joins it directly to "Se produjo un error al intentar".
const QString PartesObtener = QStringLiteral(" obtener los Números de Serie.");

// Builds the end of Intentar's question: "eliminar" and A-1 give " eliminar el Número de Serie
// 'A-1'.", with the leading space the join needs.
QString parte(const char *accion, const QString &serie) {
    return QLatin1Char(' ') + QString::fromUtf8(accion) + QStringLiteral(" el Número de Serie '") + serie +
           QStringLiteral("'.");
}

// Changes the caller's own string, so AB'12 comes back as AB-12 and is stored and searched in that
// form. Exists, Delete, Insert and Modify pass through here; the other lookups take the serial as
// given.
void sinApostrofos(QString &serie) {
    serie.replace(QLatin1Char('\''), QLatin1Char('-'));
}

// Only an exact "S" turns the separation on; a missing entry counts as "N". The setting is read
// again at each call.
bool separadosPorSucursal() {
    return mMainTramvale::LeerIniServidor(QStringLiteral("NroSerieEmpSuc"), QStringLiteral("N")) ==
           QLatin1String("S");
}

// A Null date becomes SinFecha, which Insert and Modify leave out again, so an absent date
// survives being read and written back.
QDateTime fechaDe(const QVariant &valor) {
    return valor.isNull() ? clsNumeroSerie::SinFecha : platform::CDate(valor);
}

// Called inside the steps given to Intentar, so that a VbError raised while getting the connection
// also reaches the user's question.
platform::db::Connection &principal() {
    return data::ConexionPrincipalAbierta();
}

// Puts the serial between quotes exactly as it is, so it relies on Buscar having turned away any
// serial with an apostrophe.
QString criterio(const QString &serie) {
    return QStringLiteral("NroSerie = '") + serie + QStringLiteral("'");
}

}  // namespace

clsNumeroSerie::~clsNumeroSerie() {
    CloseClass();
}

// Runs the step until it succeeds or the user gives up on it. Retry runs the whole step again from
// its start, so a step must be repeatable: it has to reset its lists or drop a half-made row
// itself. Only VbError is caught; other exceptions go through to the caller.
clsNumeroSerie::Paso clsNumeroSerie::Intentar(const QString &parteTexto, const std::function<void()> &paso) {
    for (;;) {
        try {
            paso();
            return Paso::Hecho;
        } catch (const platform::VbError &) {
            consultas::RestaurarPuntero();
            const int respuesta = mMainTramvale::MsgBoxTraducido(
                QStringLiteral("Se produjo un error al intentar") + parteTexto +
                    QStringLiteral("\r\n¿Qué desea hacer?"),
                platform::MsgStyle::AbortRetryIgnore | platform::MsgStyle::Question, QString());
            // The failure has been answered by now; left set, it could be taken for the error of a
            // later step.
            platform::ErrorState::clear();
            if (respuesta == platform::MsgAnswer::Retry) continue;
            // Whatever is neither Retry nor Ignore counts as an abort.
            return respuesta == platform::MsgAnswer::Ignore ? Paso::Ignorado : Paso::Abortado;
        }
    }
}

// The order of the tests matters: the pointer is checked before it is used, and the recordset must
// be open before it is asked whether it is empty.
bool clsNumeroSerie::HayFilas() const {
    return m_rs && m_rs->isOpen() && !basFuncionesCompartidasADO::RecordsetVacio(m_rs.get());
}

// An id of 0 or less keeps the one already held, so OpenClass(0, 0, false) reloads the same
// product. For the same reason a combination of 0 cannot replace an earlier 7 through this
// argument; GetProducto sets the members directly.
void clsNumeroSerie::OpenClass(std::int32_t IdProducto, std::int32_t IdCombinacion, bool NrosPorSucursal) {
    if (IdProducto > 0) m_idProducto = IdProducto;
    if (IdCombinacion > 0) m_idCombinacion = IdCombinacion;
    CloseClass();
    m_rs = std::make_unique<Recordset>();
    QString sql = QStringLiteral("SELECT * FROM ProductosNroSerie WHERE IdProducto = ") +
                  numero(m_idProducto) + QStringLiteral(" AND IdCombinacion = ") + numero(m_idCombinacion) +
                  QStringLiteral(" AND Ultimo = 'S'");
    // Filters by the object's own m_empresa and m_sucursal, not by the session's current ones.
    if (NrosPorSucursal)
        sql += QStringLiteral(" AND Empresa= ") + numero(m_empresa) + QStringLiteral(" AND Sucursal = ") +
               numero(m_sucursal);
    sql += QStringLiteral(" ORDER BY idpNroSerie");
    // The cursor has to be updatable, since Insert and Delete write through it. After an Ignore
    // the recordset stays unopened, and HayFilas and Buscar then answer false.
    if (Intentar(PartesObtener, [&] {
            m_rs->open(SentenciasEnUnidad::ParaLaConexion(sql, principal()), principal(), CursorType::Dynamic,
                       LockType::Optimistic);
        }) == Paso::Abortado)
        CloseClass();
}

void clsNumeroSerie::CloseClass() {
    basFuncionesCompartidasADO::CerrarRecordset(m_rs);
}

// The output arguments are left untouched when there are no rows or the user aborts, so the caller
// must give them starting values. Otherwise the four lists are parallel, one position per serial,
// in idpNroSerie order.
void clsNumeroSerie::GetNroSerie(QStringList &NroSerieArray, QStringList &EnStockArray,
                                 std::vector<QDateTime> &FechaEntradaArray,
                                 std::vector<QDateTime> &FechaSalidaArray, long &Count) {
    if (!HayFilas()) return;
    QStringList series, enStock;
    std::vector<QDateTime> entradas, salidas;
    const Paso leido = Intentar(PartesObtener, [&] {
        // A Retry starts again at the first row; without this the serials already read would be
        // listed twice.
        series.clear(), enStock.clear(), entradas.clear(), salidas.clear();
        for (m_rs->moveFirst(); !m_rs->EOF_(); m_rs->moveNext()) {
            const QString serie =
                basFuncionesCompartidas::NullDefault(m_rs->value(QStringLiteral("NroSerie")), {});
            // The stock of the serial's newest current row, whatever its product or company.
            const auto ultimo = consultas::primerValor(
                QStringLiteral("select enstock from productosnroserie where idpnroserie in (select "
                               "max(idpnroserie) from productosnroserie where Ultimo = 'S' AND nroSerie = ") +
                SqlQuote::text(serie) + QStringLiteral(")"));
            series << serie;
            // Anything but "S" becomes "N", including a Null and a serial for which the query
            // finds no row.
            enStock << (ultimo && ultimo->toString() == QLatin1String("S") ? QStringLiteral("S")
                                                                           : QStringLiteral("N"));
            entradas.push_back(fechaDe(m_rs->value(QStringLiteral("FechaEntrada"))));
            salidas.push_back(fechaDe(m_rs->value(QStringLiteral("FechaSalida"))));
        }
    });
    if (leido == Paso::Abortado) {
        CloseClass();
        return;
    }
    // Handed over only here, after the whole reading, so that an abort halfway does not leave the
    // caller with part of a list.
    NroSerieArray = series;
    EnStockArray = enStock;
    FechaEntradaArray = entradas;
    FechaSalidaArray = salidas;
    Count = static_cast<long>(series.size());
}

// Leaves the cursor on the row found, which Delete and the Get methods then use. With
// desdeElPrimero false the search starts where the cursor stands, so rows already passed are not
// seen.
bool clsNumeroSerie::Buscar(const QString &NroSerie, bool desdeElPrimero) {
    if (!m_rs || !m_rs->isOpen()) return false;
    // A serial with an apostrophe is never stored, so it is never found.
    if (NroSerie.contains(QLatin1Char('\''))) return false;
    if (desdeElPrimero) {
        if (basFuncionesCompartidasADO::RecordsetVacio(m_rs.get())) return false;
        m_rs->moveLast();
        m_rs->moveFirst();
    }
    // After a failed search the cursor is at the end, and a search that goes on from there gives
    // false at once.
    if (m_rs->EOF_() || m_rs->BOF()) return false;
    m_rs->find(criterio(NroSerie));
    return !m_rs->EOF_();
}

// Looks only among the rows OpenClass loaded, so a serial held by another product does not count.
// A database failure also gives false, without asking the user.
bool clsNumeroSerie::Exists(QString &NroSerie) {
    sinApostrofos(NroSerie);
    try {
        return HayFilas() && Buscar(NroSerie, true);
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return false;
    }
}

bool clsNumeroSerie::Delete(QString &NroSerie) {
    if (!HayFilas()) return false;
    sinApostrofos(NroSerie);
    bool hallado = false;
    // Finding and deleting are separate steps: a Retry of the deletion acts on the row already
    // found and does not search again.
    if (Intentar(parte("eliminar", NroSerie), [&] { hallado = Buscar(NroSerie, true); }) == Paso::Abortado ||
        !hallado)
        return false;
    bool borrado = false;
    Intentar(parte("eliminar", NroSerie), [&] {
        m_rs->deleteCurrent();
        borrado = true;
    });
    return borrado;
}

// Needs an open recordset, though it may be empty, as it is for a product's first serial.
// blnNrosporSucursal is an output: whatever the caller passed is replaced by the setting.
bool clsNumeroSerie::Insert(QString &NroSerie, const QString &EnStock, const QDateTime &FechaEntrada,
                            const QDateTime &FechaSalida, std::int32_t FacturaEntrada,
                            std::int32_t FacturaSalida, bool &blnNrosporSucursal) {
    blnNrosporSucursal = separadosPorSucursal();
    if (!m_rs || !m_rs->isOpen()) return false;
    sinApostrofos(NroSerie);
    QString serie = NroSerie;
    if (Exists(serie)) {
        consultas::RestaurarPuntero();
        mMainTramvale::MsgBoxTraducido(QStringLiteral("El Número de Serie '") + NroSerie +
                                           QStringLiteral("' ya existe para este producto."),
                                       platform::MsgStyle::Information, QString());
        return false;
    }
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    bool guardado = false;
    const Paso paso = Intentar(parte("agregar", NroSerie), [&] {
        // A failed try may leave its new row pending; it is dropped before a Retry adds another.
        if (m_rs->editing()) m_rs->cancelUpdate();
        m_rs->addNew();
        m_rs->field(QStringLiteral("IdProducto")).setValue(m_idProducto);
        m_rs->field(QStringLiteral("IdCombinacion")).setValue(m_idCombinacion);
        m_rs->field(QStringLiteral("IdFacturaEntrada")).setValue(FacturaEntrada);
        m_rs->field(QStringLiteral("IdFacturaSalida")).setValue(FacturaSalida);
        m_rs->field(QStringLiteral("NroSerie")).setValue(NroSerie);
        m_rs->field(QStringLiteral("Ultimo")).setValue(QStringLiteral("S"));
        // An empty EnStock and a SinFecha date are not assigned at all, so those columns keep what
        // a new row starts with. Of a longer EnStock only the first character is stored.
        if (!EnStock.isEmpty()) m_rs->field(QStringLiteral("EnStock")).setValue(EnStock.left(1));
        if (FechaEntrada != SinFecha) m_rs->field(QStringLiteral("FechaEntrada")).setValue(FechaEntrada);
        if (FechaSalida != SinFecha) m_rs->field(QStringLiteral("FechaSalida")).setValue(FechaSalida);
        m_rs->field(QStringLiteral("Empresa"))
            .setValue(blnNrosporSucursal ? m_empresa : sesion.EmpresaActual);
        m_rs->field(QStringLiteral("Sucursal"))
            .setValue(blnNrosporSucursal ? m_sucursal : sesion.SucursalActual);
        m_rs->update();
        guardado = true;
    });
    // When the user ignores or aborts, the unfinished row is discarded so that a later move or
    // update of the cursor does not meet it.
    if (paso != Paso::Hecho && m_rs && m_rs->editing()) m_rs->cancelUpdate();
    return guardado;
}

// Keeps history instead of overwriting: the serial's present row turns to Ultimo 'N' and a new row
// with 'S' takes its place. It returns false when no rows are loaded, even if the table has the
// serial.
bool clsNumeroSerie::Modify(QString &NroSerie, const QString &EnStock, const QDateTime &FechaEntrada,
                            const QDateTime &FechaSalida, std::int32_t FacturaEntrada,
                            std::int32_t FacturaSalida, bool &blnNrosporSucursal) {
    if (!HayFilas()) return false;
    blnNrosporSucursal = separadosPorSucursal();
    sinApostrofos(NroSerie);
    bool tieneFilas = false;
    if (Intentar(parte("modificar", NroSerie), [&] {
            // Looks through the whole table, past rows and other products included; only a serial
            // with no row anywhere is passed on to Insert.
            tieneFilas = consultas::primerValor(
                             QStringLiteral("SELECT idpNroSerie FROM ProductosNroSerie WHERE NroSerie = ") +
                             SqlQuote::text(NroSerie))
                             .has_value();
        }) == Paso::Abortado)
        return false;
    if (!tieneFilas)
        return Insert(NroSerie, EnStock, FechaEntrada, FechaSalida, FacturaEntrada, FacturaSalida,
                      blnNrosporSucursal);

    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    const auto fecha = [](const QDateTime &f) {
        return f == SinFecha ? QStringLiteral("Null") : consultas::fechaSql(f);
    };
    // Reaches the serial's rows in the session's company and branch whatever their product, so a
    // serial that moves to another product leaves its former row as past.
    const QString marcar = QStringLiteral("UPDATE ProductosNroSerie SET Ultimo ='N' WHERE NroSerie =") +
                           SqlQuote::text(NroSerie) + QStringLiteral(" AND Empresa = ") +
                           numero(sesion.EmpresaActual) + QStringLiteral(" AND Sucursal = ") +
                           numero(sesion.SucursalActual);
    const QString agregar =
        QStringLiteral(
            "INSERT INTO ProductosNroSerie (IdProducto, IdCombinacion, IdFacturaEntrada, IdFacturaSalida, "
            "NroSerie, Ultimo, EnStock, FechaEntrada, FechaSalida, Empresa, Sucursal) VALUES (") +
        numero(m_idProducto) + QStringLiteral(", ") + numero(m_idCombinacion) + QStringLiteral(", ") +
        numero(FacturaEntrada) + QStringLiteral(", ") + numero(FacturaSalida) + QStringLiteral(", ") +
        SqlQuote::text(NroSerie) + QStringLiteral(", 'S', ") +
        (EnStock.isEmpty() ? QStringLiteral("Null") : SqlQuote::text(EnStock.left(1))) +
        QStringLiteral(", ") + fecha(FechaEntrada) + QStringLiteral(", ") + fecha(FechaSalida) +
        QStringLiteral(", ") + numero(blnNrosporSucursal ? m_empresa : sesion.EmpresaActual) +
        QStringLiteral(", ") + numero(blnNrosporSucursal ? m_sucursal : sesion.SucursalActual) +
        QStringLiteral(")");
    // The earlier rows become past only together with the new current row: a serial is never
    // left without one. The unit is undone before the user is asked.
    return Intentar(parte("modificar", NroSerie), [&] {
               const bool hecho = SentenciasEnUnidad::Ejecutar(
                   principal(), {[&] {
                       auto &db = principal();
                       // Marking must come before adding: in the other order the update could also
                       // match the new row and turn it to 'N'.
                       db.execute(SentenciasEnUnidad::ParaLaConexion(marcar, db));
                       db.execute(SentenciasEnUnidad::ParaLaConexion(agregar, db));
                       return true;
                   }});
               // Intentar reacts only to exceptions, so a false result is turned back into one,
               // with the number and text kept in ErrorState.
               if (!hecho)
                   throw platform::VbError(platform::ErrorState::number(),
                                           platform::ErrorState::description());
           }) == Paso::Hecho;
}

// Returns how many current rows carry the serial, in any product; above 1 the serial alone does
// not identify the product, and the outputs describe just one of them. When it returns 0 the
// outputs are untouched. It reads through a recordset of its own, so m_rs changes only if
// InitializeClass is true.
long clsNumeroSerie::GetProducto(const QString &NroSerie, std::int32_t &IdProducto,
                                 std::int32_t &IdCombinacion, bool InitializeClass, QString &EnStock,
                                 QDateTime &FechaEntrada, QDateTime &FechaSalida) {
    auto rs = std::make_unique<Recordset>();
    long cantidad = 0;
    const QString texto = parte("buscar", NroSerie);
    if (Intentar(texto, [&] {
            const QString sql = QStringLiteral("SELECT * FROM ProductosNroSerie WHERE NroSerie = ") +
                                SqlQuote::text(NroSerie) + QStringLiteral(" AND Ultimo ='S'");
            rs->open(SentenciasEnUnidad::ParaLaConexion(sql, principal()), principal());
        }) == Paso::Abortado) {
        basFuncionesCompartidasADO::CerrarRecordset(rs);
        return 0;
    }
    if (basFuncionesCompartidasADO::RecordsetVacio(rs.get())) {
        basFuncionesCompartidasADO::CerrarRecordset(rs);
        return 0;
    }
    if (Intentar(texto, [&] { cantidad = basFuncionesCompartidasADO::CantidadRegistros(*rs); }) ==
        Paso::Abortado) {
        basFuncionesCompartidasADO::CerrarRecordset(rs);
        return 0;
    }
    const Paso paso = Intentar(texto, [&] {
        IdProducto = static_cast<std::int32_t>(
            consultas::enteroDe(rs->value(QStringLiteral("IdProducto")), QStringLiteral("0")));
        IdCombinacion = static_cast<std::int32_t>(
            consultas::enteroDe(rs->value(QStringLiteral("IdCombinacion")), QStringLiteral("0")));
        // A Null stock mark is read as "S" here, while GetNroSerie reports it as "N".
        EnStock =
            basFuncionesCompartidas::NullDefault(rs->value(QStringLiteral("EnStock")), QStringLiteral("S"));
        FechaEntrada = fechaDe(rs->value(QStringLiteral("FechaEntrada")));
        FechaSalida = fechaDe(rs->value(QStringLiteral("FechaSalida")));
    });
    basFuncionesCompartidasADO::CerrarRecordset(rs);
    // An abort while reading the columns still returns the count, but the object is not reopened
    // on values that may be incomplete.
    if (paso == Paso::Abortado) return cantidad;
    if (InitializeClass) {
        CloseClass();
        // Assigned directly because OpenClass skips a combination of 0 and would keep the previous
        // one.
        m_idProducto = IdProducto;
        m_idCombinacion = IdCombinacion;
        OpenClass(0, 0, false);
    }
    return cantidad;
}

// For voucher 50, rows that came in with it are deleted, and rows that went out with it return to
// stock with no exit voucher (-1) and no exit date. A serial that both came in and went out on 50
// is removed by the first statement. The loaded recordset is not reopened here.
bool clsNumeroSerie::ReacomodarNroSeriePorFacturaBorrada(std::int32_t NroInterno) {
    const QString id = consultas::numero(NroInterno);
    return SentenciasEnUnidad::EjecutarTodas(
        {QStringLiteral("DELETE FROM ProductosNroSerie WHERE IdFacturaEntrada = ") + id,
         QStringLiteral("UPDATE ProductosNroSerie SET EnStock = 'S', IdFacturaSalida = -1, FechaSalida=Null "
                        "WHERE IdFacturaSalida = ") +
             id});
}

// Asks the table rather than the cursor, so the cursor does not move, but still answers false when
// no rows are loaded. A missing row or a Null mark also means not in stock.
bool clsNumeroSerie::CurrentEnStock(const QString &NroSerie) {
    if (!HayFilas()) return false;
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    QString sql = QStringLiteral("SELECT EnStock FROM ProductosNroSerie WHERE Ultimo = 'S' AND nroSerie =") +
                  SqlQuote::text(NroSerie) + QStringLiteral(" AND IdProducto=") + numero(m_idProducto) +
                  QStringLiteral(" AND IdCombinacion=") + numero(m_idCombinacion);
    const QString empresa = numero(sesion.EmpresaActual), sucursal = numero(sesion.SucursalActual);
    if (separadosPorSucursal())
        sql += QStringLiteral(" AND Empresa=") + empresa + QStringLiteral(" AND Sucursal=") + sucursal;
    else
        // Rows written before serials were kept apart may name no company or branch.
        sql += QStringLiteral(" AND (Empresa =") + empresa +
               QStringLiteral(" OR Empresa IS NULL) AND (Sucursal =") + sucursal +
               QStringLiteral(" OR Sucursal IS NULL)");
    const auto valor = consultas::primerValor(sql);
    return valor && valor->toString() == QLatin1String("S");
}

// Searches from the cursor's position, so place it first, for example with Exists. 0 means the
// serial was not found, and -1 is the default for a row without an entry voucher.
std::int32_t clsNumeroSerie::GetEntrada(const QString &Numero) {
    if (!Buscar(Numero, false)) return 0;
    return static_cast<std::int32_t>(
        consultas::enteroDe(m_rs->value(QStringLiteral("IdFacturaEntrada")), QStringLiteral("-1")));
}

// 0 and -1 differ: 0 is a serial not found from the cursor onwards, -1 one with no exit voucher,
// the value ReacomodarNroSeriePorFacturaBorrada also writes.
std::int32_t clsNumeroSerie::GetSalida(const QString &Numero) {
    if (!Buscar(Numero, false)) return 0;
    return static_cast<std::int32_t>(
        consultas::enteroDe(m_rs->value(QStringLiteral("IdFacturaSalida")), QStringLiteral("-1")));
}

// Also searches from the cursor's position. Callers must test for two special dates: FechaCero
// when the serial is not found and SinFecha when its row has no entry date.
QDateTime clsNumeroSerie::GetFechaEntrada(const QString &NumeroSerie) {
    if (!Buscar(NumeroSerie, false)) return FechaCero;
    return fechaDe(m_rs->value(QStringLiteral("FechaEntrada")));
}

// A serial that has not gone out gives SinFecha if its exit date is Null; FechaCero means only
// that the search did not reach it.
QDateTime clsNumeroSerie::GetFechaSalida(const QString &NumeroSerie) {
    if (!Buscar(NumeroSerie, false)) return FechaCero;
    return fechaDe(m_rs->value(QStringLiteral("FechaSalida")));
}
