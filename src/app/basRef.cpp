#include "app/basRef.h"

#include "app/EstadoSesion.h"
#include "app/cInifile.h"
#include "platform/files/Paths.h"

namespace basRef {

namespace {

struct ModuloPorDefecto {
    const char *nombre;  // the module's name; the index is the one the module list gives it
    int indice;
    bool activo;
};

// In the order they are written. "Delivery" has no number in the module list, so it lands on 0.
constexpr ModuloPorDefecto kModulosPorDefecto[] = {
    {"Porcentajes Combinados", 13, true},
    {"Vencimientos Unicos", 16, true},
    {"Bonificacion por Articulo", 18, true},
    {"Maneja Codigo de barras", 23, true},
    {"Controladora Fiscal", 33, true},
    {"Multiples Empresas", 35, true},
    {"Restaurant", 38, false},
    {"Login de Usuario", 44, true},
    {"Productos Armados", 48, true},
    {"Monousuario", 49, false},
    {"Transferencias entre Locales", 50, false},
    {"Casa Central", 51, false},
    {"Módulo de Bancos", 52, true},
    {"Plan Cuotas", 53, false},
    {"Cuotas, Punitorios y Abonos", 55, false},
    {"Servicio Técnico", 57, false},
    {"Delivery", 0, false},
    {"Pago Fácil", 59, false},
    {"Números de Serie", 60, true},
    {"Despachos", 61, false},
    {"Enlace Contable", 66, false},
};

// Edition- and customer-specific modules: always off in this system.
constexpr int kModulosDeEdicion[] = {54, 62, 67, 68};

}  // namespace

void ModulosPorDefecto() {
    auto &modulos = mMainTramvale::Sesion().ModulosActivos;
    for (const auto &m : kModulosPorDefecto) modulos.set(m.indice, m.activo);
    for (const int indice : kModulosDeEdicion) modulos.set(indice, false);
}

bool ModuloEnSetIni(const QString &clave) {
    cInifile ini;
    ini.setPath(platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\set.ini")));
    ini.setSection(QStringLiteral("MODULOS"));
    ini.setKey(clave);
    return ini.Value() == QLatin1String("S");
}

void LeerModuloSQL() {
    mMainTramvale::Sesion().ModulosActivos.set(ModuloSQL, ModuloEnSetIni("SQL"));
}

void LeerModuloDES() {
    mMainTramvale::Sesion().ModulosActivos.set(ModuloDespachos, ModuloEnSetIni("DES"));
}

}  // namespace basRef
