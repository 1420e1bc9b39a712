#include "data/clsObjetoDB.h"

#include "data/BloqueoNombrado.h"
#include "data/ClaveSiguiente.h"
#include "data/ConexionPrincipal.h"
#include "data/LecturasFijas.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/basMySQL.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/LockWait.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/clsOpciones.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

namespace ErrorState = platform::ErrorState;
using platform::VbError;
namespace SqlQuote = platform::db::SqlQuote;

// VB's "Automation error", for a failure that did not come with a number of its own.
constexpr long ErrorDeAutomatizacion = 440;

// The date columns whose quoted comparisons are rewritten, in this order.
const char *const ColumnasFecha[] = {"FechaMOD", "FechaALTA", "FechaBAJA", "FECHA"};

// The first "<column> = '" outside quoted values, or -1. Long statements rarely hold one: the
// plain " = '" is looked for first, and the quoted places are found only for a name before it.
qsizetype comparacionDeFecha(const QString &texto, const char *columna) {
    const QLatin1StringView nombre(columna);
    const QLatin1StringView igual(" = '");
    std::vector<bool> entreComillas;
    for (qsizetype q = texto.indexOf(igual, nombre.size()); q >= 0; q = texto.indexOf(igual, q + 1)) {
        const qsizetype p = q - nombre.size();
        if (QStringView(texto).sliced(p, nombre.size()).compare(nombre, Qt::CaseInsensitive) != 0) continue;
        if (entreComillas.empty()) entreComillas = basMySQL::PosicionesEntreComillas(texto);
        if (!entreComillas[size_t(p)]) return p;
    }
    return -1;
}

// Rewrites the first "<column> = '<date>'" of each date column outside quoted values as
// "<column> = DateValue('<date>') ". The match is a plain substring, so it also finds the name at
// the end of a longer column name. A date without its closing quote is left as it is.
QString ReescribirFechas(QString texto) {
    // Most statements compare no column with a quoted value: one look spares a look per column.
    if (!texto.contains(QLatin1StringView(" = '"))) return texto;
    for (const char *columna : ColumnasFecha) {
        const qsizetype p = comparacionDeFecha(texto, columna);
        if (p < 0) continue;
        const qsizetype apertura = texto.indexOf('\'', p);
        const qsizetype cierre = texto.indexOf('\'', apertura + 1);
        if (cierre < 0) continue;
        const QString reemplazo = texto.mid(p, apertura - p) + "DateValue('" +
                                  texto.mid(apertura + 1, cierre - apertura - 1) + "') ";
        texto.replace(p, cierre - p + 1, reemplazo);
    }
    return texto;
}

QString numero(long long valor) {
    return SqlQuote::number(valor);
}
// Amounts as text with the regional decimal comma, which CCur reads back.
QString importe(platform::Currency valor) {
    return SqlQuote::text(platform::CStr(valor));
}
QString fecha(const QDateTime &valor) {
    return SqlQuote::text(platform::CStr(QVariant(valor)));
}

int proximaClave(const QString &tabla, const QString &campo) {
    return data::ClaveSiguiente(tabla, campo, data::ConexionPrincipalAbierta());
}

// "company,branch," of the session, as the cash and card rows begin.
QString empresaSucursalActuales() {
    return numero(mMainTramvale::Sesion().EmpresaActual) + "," +
           numero(mMainTramvale::Sesion().SucursalActual) + ",";
}

// On a Jet file the proposal of a key and the insert under it run under the file's write lock, so
// copies of the program on one file never propose the same key. A data source cannot take that
// lock ("BEGIN" there would commit the caller's open transaction): a lock of the server by name keeps
// the copies apart instead, and the retry covers what it cannot (a copy whose transaction still
// holds an uncommitted key, or a wait past its bound, after which the copy goes on without it).
class ReservaDeClave {
public:
    ReservaDeClave() {
        platform::db::Connection &conexion = data::ConexionPrincipalAbierta();
        if (conexion.dialect() != platform::db::Dialect::Jet) {
            m_nombrado.emplace(conexion, QStringLiteral("ClaveNueva"),
                               data::BloqueoNombrado::SinExigir{EsperaDelBloqueoSegundos});
            return;
        }
        conexion.beginTrans();
        m_conexion = &conexion;
    }
    ~ReservaDeClave() {
        if (!m_conexion) return;
        try {
            m_conexion->rollbackTrans();
        } catch (const VbError &) {
            // The failure that got us here is the one the caller reads.
        }
    }
    ReservaDeClave(const ReservaDeClave &) = delete;
    ReservaDeClave &operator=(const ReservaDeClave &) = delete;

    // True when the file's write lock keeps every other copy out until the insert is done.
    bool bajoBloqueo() const { return m_conexion != nullptr; }

    void confirmar() {
        if (m_conexion) m_conexion->commitTrans();
        m_conexion = nullptr;
        if (m_nombrado) m_nombrado->soltar();
    }

private:
    // Short: a holder stuck behind another copy's open transaction must not stall the rest.
    static constexpr int EsperaDelBloqueoSegundos = 2;

    platform::db::Connection *m_conexion = nullptr;
    std::optional<data::BloqueoNombrado> m_nombrado;
};

void transaccion(const char *sentencia, void (platform::db::Connection::*propia)()) {
    platform::db::Connection &conexion = data::ConexionPrincipalAbierta();
    if (mMainTramvale::Sesion().EsMySQL())
        conexion.execute(QString::fromLatin1(sentencia));
    else
        (conexion.*propia)();
}

}  // namespace

clsObjetoDB::clsObjetoDB() = default;
clsObjetoDB::~clsObjetoDB() = default;

bool clsObjetoDB::Execute(QString &Cadena, bool MostrarMensajeError) {
    ErrorState::clear();
    try {
        Cadena = ReescribirFechas(Cadena);
        const QString sentencia = basMySQL::ConvertirSQL(Cadena, mMainTramvale::Sesion().TipoBase);
        data::ConexionPrincipalAbierta().execute(sentencia);
    } catch (const VbError &e) {
        ErrorState::set(e);
    } catch (const std::exception &e) {
        ErrorState::set(ErrorDeAutomatizacion, QString::fromLocal8Bit(e.what()));
    }
    if (!ErrorState::isSet()) return true;
    if (MostrarMensajeError)
        mMainTramvale::MsgBoxTraducido(ErrorState::description(), platform::MsgStyle::Exclamation);
    return false;
}

bool clsObjetoDB::Execute(const QString &Cadena, bool MostrarMensajeError) {
    QString copia = Cadena;
    return Execute(copia, MostrarMensajeError);
}

bool clsObjetoDB::ErrorClaveDuplicada(long ErrorNumero) {
    return ErrorNumero == platform::db::ErrorCode::DuplicateKey ||
           ErrorNumero == platform::db::ErrorCode::CannotPrepare;
}

void clsObjetoDB::BeginTrans() {
    transaccion("BEGIN", &platform::db::Connection::beginTrans);
}
void clsObjetoDB::CommitTrans() {
    transaccion("COMMIT", &platform::db::Connection::commitTrans);
}
void clsObjetoDB::RollbackTrans() {
    transaccion("ROLLBACK", &platform::db::Connection::rollbackTrans);
}

// One attempt: the proposal and the insert under it. A failed insert, and the file's write lock
// that another copy held too long, are left in the error state; the proposal's own failures (a
// missing table) reach the caller.
bool clsObjetoDB::IntentarInsercion(const Insercion &insercion, int intento, int &clave) {
    ErrorState::clear();
    try {
        ReservaDeClave reserva;
        // Before the key: what is read here (a customer number) would widen the gap between
        // reading the highest key and inserting above it.
        if (intento > 1 && insercion.antesDeReintentar) insercion.antesDeReintentar();
        // A first attempt that met the lock has proposed nothing yet.
        if (clave == 0 || insercion.nueva == ClaveNueva::Proxima) {
            clave = insercion.proponer();
        } else if (reserva.bajoBloqueo()) {
            ++clave;
        } else {
            // On a data source a copy that fell behind would climb one key per attempt for ever:
            // it reads the highest key again and steps past the one that failed.
            clave = std::max(insercion.proponer(), clave + 1);
        }
        if (!Execute(insercion.sentencia(clave), false)) return false;
        reserva.confirmar();
        return true;
    } catch (const VbError &e) {
        if (!platform::db::ErrorCode::isLockConflict(e.number(), e.description())) throw;
        ErrorState::set(e);
        return false;
    }
}

// Both numbers taken as a duplicate key also come for other failures (an invalid statement),
// where a fresh key cannot help: the attempts are bounded and the last failure is kept.
int clsObjetoDB::InsertarConNuevoId(const Insercion &insercion) {
    int clave = 0;
    // Every attempt waits for other copies' locks within one bound, not one bound each.
    const platform::db::LockWait::Operation espera;
    for (int intento = 1;; ++intento) {
        if (IntentarInsercion(insercion, intento, clave)) return clave;
        const bool bloqueo =
            platform::db::ErrorCode::isLockConflict(ErrorState::number(), ErrorState::description());
        const bool otraCopia = ErrorClaveDuplicada(ErrorState::number()) || bloqueo;
        if (!otraCopia || intento == IntentosPorClaveDuplicada || (bloqueo && espera.exhausted())) break;
        data::PausaAntesDeReintentar(intento);
    }
    if (insercion.mostrarFallo)
        mMainTramvale::MsgBoxTraducido(ErrorState::description(), platform::MsgStyle::Exclamation);
    return 0;
}

int clsObjetoDB::CrearClienteProveedor(int &IdCliente, QString &Numero, QString &Tipo, const QString &Nombre,
                                       int IVA_Tipo) {
    data::LecturasFijas::olvidar();  // a run's customer look-ups may pair with the new one
    Tipo = Tipo.trimmed().toUpper();
    const int empresa = mMainTramvale::Sesion().EmpresaActual;
    const QString usuario = numero(mMainTramvale::Sesion().IdUsuarioActual);
    Insercion insercion;
    insercion.proponer = [] { return proximaClave(QStringLiteral("Clientes"), QStringLiteral("IdCliente")); };
    insercion.sentencia = [&](int clave) {
        IdCliente = clave;
        return "INSERT INTO Clientes (IdCliente, Numero, Tipo, Nombre, IVA_Tipo, Empresa, FechaALTA, "
               "FechaMOD, "
               "UserALTA, UserMOD, Activo) VALUES (" +
               numero(clave) + ", " + SqlQuote::text(Numero) + ", " + SqlQuote::text(Tipo) + "," +
               SqlQuote::text(Nombre) + "," + numero(IVA_Tipo) + "," + numero(empresa) + ",NOW,NOW," +
               usuario + "," + usuario + ", 'A')";
    };
    insercion.antesDeReintentar = [&] {
        Numero = platform::CStr(basFuncionesCompartidasADO::ProximoId(
            QStringLiteral("Clientes"), QStringLiteral("Numero"), QString(), QStringLiteral("Numero"),
            "Empresa = " + numero(empresa), 0));
    };
    IdCliente = InsertarConNuevoId(insercion);
    if (IdCliente != 0) mMainTramvale::Sesion().ParametrosBusqueda[11] = Numero;
    return IdCliente;
}

int clsObjetoDB::CrearSuceso(int IdCliente, const QString &Tipo, const QString &Asunto, int idEstado,
                             const QString &Vencimiento) {
    const QString tabla =
        Tipo == QLatin1String("C") ? QStringLiteral("CLIENTES") : QStringLiteral("PROVEEDORES");
    const QString asunto = QString(Asunto).remove('\'');
    const QString usuario = numero(mMainTramvale::Sesion().IdUsuarioActual);
    Insercion insercion;
    insercion.proponer = [] { return proximaClave(QStringLiteral("Sucesos"), QStringLiteral("IdSuceso")); };
    insercion.sentencia = [&](int clave) {
        return "INSERT INTO Sucesos (IdUsuario, IdSuceso, Tabla, IdCampo, IdCampo2, FechaHora, IdEstado, "
               "Asunto, "
               "Notas, Vencimiento, Eliminado) VALUES (" +
               usuario + ", " + numero(clave) + ", " + SqlQuote::text(tabla) + ", " + numero(IdCliente) +
               ", 0, NOW(), " + numero(idEstado) + ", " + SqlQuote::text(asunto) + ", '', DATEVALUE(" +
               SqlQuote::text(Vencimiento) + "), 'N')";
    };
    return InsertarConNuevoId(insercion);
}

int clsObjetoDB::CrearCobroPago(int Tipo) {
    m_opciones = std::make_unique<clsOpciones>();
    const QString empresaSucursal = empresaSucursalActuales();
    Insercion insercion;
    insercion.proponer = [] {
        return proximaClave(QStringLiteral("CobrosPagos"), QStringLiteral("IdCobroPago"));
    };
    insercion.nueva = ClaveNueva::Siguiente;
    insercion.sentencia = [&](int clave) {
        return "INSERT INTO CobrosPagos (Empresa, Sucursal, IdCobroPago, Tipo, Boca) VALUES (" +
               empresaSucursal + numero(clave) + ", " + numero(Tipo) + ", " + "1" + ")";
    };
    return InsertarConNuevoId(insercion);
}

int clsObjetoDB::CrearLiquidacionTarjeta() {
    const QString empresaSucursal = empresaSucursalActuales();
    Insercion insercion;
    insercion.proponer = [] {
        return proximaClave(QStringLiteral("LiquidacionTarjeta"), QStringLiteral("IdLiquidacion"));
    };
    insercion.nueva = ClaveNueva::Siguiente;
    insercion.sentencia = [&](int clave) {
        return "INSERT INTO LiquidacionTarjeta (Empresa, Sucursal, IdLiquidacion) VALUES (" +
               empresaSucursal + numero(clave) + ")";
    };
    return InsertarConNuevoId(insercion);
}

int clsObjetoDB::CrearServicioTenicoDiagnostico() {
    Insercion insercion;
    insercion.proponer = [] {
        return proximaClave(QStringLiteral("ServicioTecnicoDiagnosticos"), QStringLiteral("IdDiagnostico"));
    };
    insercion.nueva = ClaveNueva::Siguiente;
    insercion.sentencia = [](int clave) {
        return "INSERT INTO ServicioTecnicoDiagnosticos (IdDiagnostico, Descripcion, IdServicioTecnico, "
               "Tipo) "
               "VALUES (" +
               numero(clave) + ", '', -1, '' )";
    };
    return InsertarConNuevoId(insercion);
}

int clsObjetoDB::CrearTurno(int IdUsuario, QString &Tipo, const QDateTime &Fecha, int NroCaja,
                            QString &Observaciones) {
    Tipo = Tipo.trimmed().toUpper();
    Observaciones = Observaciones.left(100);
    const int empresa = mMainTramvale::Sesion().EmpresaActual;
    const int sucursal = mMainTramvale::Sesion().SucursalActual;
    Insercion insercion;
    insercion.proponer = [] { return proximaClave(QStringLiteral("Turnos"), QStringLiteral("NroInterno")); };
    insercion.sentencia = [&](int clave) {
        return "INSERT INTO Turnos (NroInterno, Tipo, IdUsuario, Fecha, Empresa, nrocaja, Obs, Sucursal) "
               "VALUES (" +
               numero(clave) + ", " + SqlQuote::text(Tipo) + ", " + numero(IdUsuario) + ",DateValue(" +
               fecha(Fecha) + ")," + numero(empresa) + "," + numero(NroCaja) + "," +
               SqlQuote::text(Observaciones) + "," + numero(sucursal) + ")";
    };
    return InsertarConNuevoId(insercion);
}

int clsObjetoDB::CrearDespacho(const QDateTime &Fecha, const QString &Numero, int Empresa, int Sucursal,
                               int Origen, int Aduana, const QString &Automatico) {
    Insercion insercion;
    insercion.proponer = [] {
        return proximaClave(QStringLiteral("DespachosEncabezado"), QStringLiteral("IdDespacho"));
    };
    insercion.sentencia = [&](int clave) {
        return "INSERT INTO DespachosEncabezado (IdDespacho,Numero,Fecha,Origen,Aduana,Empresa,Sucursal,Obs,"
               "FechaALTA,Automatico) VALUES (" +
               numero(clave) + "," + SqlQuote::text(Numero) + ",DateValue(" + fecha(Fecha) + ")," +
               numero(Origen) + "," + numero(Aduana) + "," + numero(Empresa) + "," + numero(Sucursal) +
               ",'',NOW," + SqlQuote::text(Automatico) + ")";
    };
    return InsertarConNuevoId(insercion);
}

int clsObjetoDB::CrearDespachoDetalle(int IdDespachoEncabezado, int IdProducto, int IdCombinacion,
                                      platform::Currency Costo, int MonedaCosto, platform::Currency Venta,
                                      int MonedaVenta, platform::Currency Cantidad, int OrigenProducto) {
    Insercion insercion;
    insercion.proponer = [] {
        return proximaClave(QStringLiteral("DespachosDetalle"), QStringLiteral("IdDespachoDetalle"));
    };
    insercion.sentencia = [&](int clave) {
        return "INSERT INTO DespachosDetalle "
               "(IdDespachoDetalle,IdDespachoEncabezado,IdProducto,IdCombinacion,Costo,"
               "MonedaCosto,Venta,MonedaVenta,Cantidad,OrigenProducto)  VALUES (" +
               numero(clave) + "," + numero(IdDespachoEncabezado) + "," + numero(IdProducto) + "," +
               numero(IdCombinacion) + ",CCur(" + importe(Costo) + ")," + numero(MonedaCosto) + ", CCur(" +
               importe(Venta) + ")," + numero(MonedaVenta) + ", CCur(" + importe(Cantidad) + "), " +
               numero(OrigenProducto) + ")";
    };
    insercion.mostrarFallo = true;
    return InsertarConNuevoId(insercion);
}

int clsObjetoDB::CrearDespachoSalida(int Cantidad) {
    return CrearDespachoSalidas(
        QStringLiteral("IdDespachos,FechaEntrada,FechaSalida,NumeroDespacho,IdProducto,IdCombinacion,"
                       "IdFacturaSalida,Cantidad,OnEdit"),
        QStringList(std::max(Cantidad, 1), QStringLiteral("0,NOW,NOW,'',0,0,0,0,'N'")));
}

int clsObjetoDB::CrearDespachoSalidas(const QString &Columnas, const QStringList &Filas) {
    Insercion insercion;
    insercion.proponer = [] {
        return proximaClave(QStringLiteral("DespachosSalidas"), QStringLiteral("IdDespachoSalida"));
    };
    insercion.sentencia = [&](int clave) {
        QStringList filas;
        for (qsizetype i = 0; i < Filas.size(); ++i) filas << "(" + numero(clave + i) + "," + Filas[i] + ")";
        return "INSERT INTO DespachosSalidas (IdDespachoSalida," + Columnas + ") VALUES " +
               filas.join(QStringLiteral(", "));
    };
    return InsertarConNuevoId(insercion);
}

clsObjetoDB &ObjetoDB() {
    clsObjetoDB *&compartido = mMainTramvale::Sesion().ObjetoDB;
    if (!compartido) {
        static clsObjetoDB instancia;
        compartido = &instancia;
    }
    return *compartido;
}
