#pragma once

#include "platform/runtime/Currency.h"
#include "session/TablaModulos.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace platform::db {
class Connection;
}
// Service objects of later subsystems; their own code creates them and fills these pointers.
class clsLog;
class clsCaja;
class clsBanco;
class clsCtaCte;
class clsObjetoDB;

namespace mMainTramvale {

// The session-wide state. Every member starts at the value it has before start-up (empty text,
// 0, false, no object); start-up sets nearly all of it once and every subsystem reads it.
struct EstadoSesion {
    // Where the database is and which SQL dialect applies ("ACCESS" or "MYSQL").
    QString TipoBase;
    QString VersionBase;
    QString RutaServidor;
    QString ArchivoBase;
    QString NombreDSN;
    QString PasswordBase;  // never logged or shown
    QString RutaBaseTemporal;

    // Opened by the database start-up; shared so that a reader may keep one alive while it works.
    std::shared_ptr<platform::db::Connection> ConexionPrincipal;
    std::shared_ptr<platform::db::Connection> ConexionSecundaria;
    std::shared_ptr<platform::db::Connection> ConexionTemporal;
    std::shared_ptr<platform::db::Connection> ConexionCobrosPagos;
    std::shared_ptr<platform::db::Connection> ConexionLog;
    // The accounting journal (Asientos, Asientos_Items): a Jet file that a host program using the
    // journal opens itself; no start-up step opens it.
    std::shared_ptr<platform::db::Connection> BaseContabilidad;

    // Company and branch with their SQL fragments. FiltroEmpresa keeps the company of the end of
    // start-up; FiltroEmpresaSucursal follows the main window.
    std::int32_t EmpresaActual = 0;
    std::int32_t SucursalActual = 0;
    QString FiltroEmpresaSucursal;
    QString FiltroEmpresa;

    std::int32_t IdUsuarioActual = 0;
    std::int32_t IdGrupoActual = 0;
    QString UsuarioActual;
    bool SinRestriccionUsuario = false;

    std::int16_t MonedaCorrienteActual = 0;
    std::int16_t MonedaDefaultActual = 0;

    // OpcionesSesion: read once at start-up, never re-read.
    bool RecalcularSiempreMontoComprobante = false;
    bool EsAgenteDeRetencionDeIIBB_PciaBsAs = false;
    bool EsAgenteDeRetencionDeIIBB = false;

    // The VAT rate an article without its own takes; nothing sets it, so it stays 0.
    platform::Currency AlicuotaPorDefecto;

    // Decimals and the number masks built from them at start-up.
    std::int32_t DecimalesCantidad = 0;
    std::int32_t DecimalesPrecio = 0;
    std::int32_t Decimales = 0;
    std::int32_t DecimalesUnidades = 0;
    QString FormatoCantidad;
    QString FormatoPrecio;
    QString FormatoGeneral;
    QString FormatoUnidades;

    // Filters in and results out between the main window and the selection windows.
    std::array<QString, 12> ParametrosBusqueda;
    bool MostrarFiltroActividad = false;

    TablaModulos ModulosActivos;

    clsLog *LogActividad = nullptr;
    clsCaja *oCaja = nullptr;
    clsBanco *oBanco = nullptr;
    clsCtaCte *oCtaCte = nullptr;
    clsObjetoDB *ObjetoDB = nullptr;

    // MySQL mode? Start-up sets TipoBase "MYSQL" exactly when Bases.ini names a data source (a name
    // of blanks only is cleared), so the name answers it before and after start-up alike.
    bool EsMySQL() const;

    // Rebuilds FiltroEmpresaSucursal from the current company and branch.
    void ArmarFiltroEmpresaSucursal();
    // Rebuilds FiltroEmpresa from the current company.
    void ArmarFiltroEmpresa();
};

// A company or branch argument that asks for no condition on it (every company, every branch);
// NombreEmpresa, which needs one company, reads it as the current one.
constexpr int SinCondicion = -99;

// The one session of the program.
EstadoSesion &Sesion();
// Back to the values before start-up (tests, and nothing else).
void ReiniciarSesion();

// The family's Jet database password: the environment variable TRAMVALE_JET_PASSWORD when set,
// else the family's fixed password.
QString PasswordBaseFamilia();

// Module flags at start-up: the defaults, then "SQL" and "DES" of set.ini, in that order.
void InicializarModulos();

}  // namespace mMainTramvale
