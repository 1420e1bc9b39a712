/*
 * Fills the session's module flags in two stages: a built-in table of names and states, then two
 * flags read from set.ini. Table names become positions through IndiceModulo, while the set.ini
 * flags use fixed positions. A later write to a position replaces the earlier one, so the set.ini
 * readers must run after the defaults to have the last word.
 */
#include "session/basRef.h"

#include "platform/files/Paths.h"
#include "session/EstadoSesion.h"
#include "session/cInifile.h"
#include "session/mMainTramvaleMonedas.h"

namespace basRef {

namespace {

struct ModuloPorDefecto {
    const char *nombre;
    bool activo;
};

// In the order they are written. "Delivery" is not in the module list, so it lands on 0. The last
// four are edition- and customer-specific modules: always off in this system.
constexpr ModuloPorDefecto kModulosPorDefecto[] = {
    {"Porcentajes Combinados", true},
    {"Vencimientos Unicos", true},
    {"Bonificacion por Articulo", true},
    {"Maneja Codigo de barras", true},
    {"Controladora Fiscal", true},
    {"Multiples Empresas", true},
    {"Restaurant", false},
    {"Login de Usuario", true},
    {"Productos Armados", true},
    {"Monousuario", false},
    {"Transferencias entre Locales", false},
    {"Casa Central", false},
    {"Módulo de Bancos", true},
    {"Plan Cuotas", false},
    {"Cuotas, Punitorios y Abonos", false},
    {"Servicio Técnico", false},
    {"Delivery", false},
    {"Pago Fácil", false},
    {"Números de Serie", true},
    {"Despachos", false},
    {"Enlace Contable", false},
    {"Edicion Familia 54", false},
    {"Modulo Especial Cliente B", false},
    {"Edicion Familia 67", false},
    {"Edicion Familia 68", false},
};

}  // namespace

void ModulosPorDefecto() {
    auto &modulos = mMainTramvale::Sesion().ModulosActivos;
    // The names hold accented letters as UTF-8, hence fromUtf8 before the lookup. If two names
    // land on the same position, the one listed later decides its flag.
    for (const auto &m : kModulosPorDefecto)
        modulos.set(mMainTramvale::IndiceModulo(QString::fromUtf8(m.nombre)), m.activo);
}

bool ModuloEnSetIni(const QString &clave) {
    cInifile ini;
    ini.setPath(platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\set.ini")));
    ini.setSection(QStringLiteral("MODULOS"));
    ini.setKey(clave);
    return ini.Value() == QLatin1String("S");
}

void LeerModuloSQL() {
    // Written in both cases: any value other than "S" turns the flag off rather than leaving it as
    // it was.
    mMainTramvale::Sesion().ModulosActivos.set(ModuloSQL, ModuloEnSetIni("SQL"));
}

void LeerModuloDES() {
    mMainTramvale::Sesion().ModulosActivos.set(ModuloDespachos, ModuloEnSetIni("DES"));
}

}  // namespace basRef
