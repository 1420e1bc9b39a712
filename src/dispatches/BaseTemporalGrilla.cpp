#include "dispatches/BaseTemporalGrilla.h"

#include "platform/files/Paths.h"
#include "session/EstadoSesion.h"

#include <sys/stat.h>
#include <QFile>
#include <optional>

namespace {

// What tells one file from another, and a file from itself after someone else wrote it. Our own
// writes go to the write-ahead log and change the file only when the log is folded back into it,
// which then costs one needless opening.
struct Huella {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamano = 0;
    time_t segundos = 0;
    long nanosegundos = 0;
    bool operator==(const Huella &) const = default;
};

std::optional<Huella> huella(const QString &ruta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0 || !S_ISREG(datos.st_mode))
        return std::nullopt;
    return Huella{datos.st_dev, datos.st_ino, datos.st_size, datos.st_mtim.tv_sec, datos.st_mtim.tv_nsec};
}

struct Abierta {
    QString texto;  // the connection text it was opened with
    QString ruta;
    std::optional<Huella> archivo;
    std::shared_ptr<BaseTemporalGrilla> base;
};

Abierta &abierta() {
    static Abierta a;
    return a;
}

}  // namespace

std::shared_ptr<BaseTemporalGrilla> BaseTemporalGrilla::DeLaSesion() {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    const QString texto = platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase);
    Abierta &a = abierta();
    if (a.base && a.texto == texto && a.archivo && a.archivo == huella(a.ruta)) return a.base;
    Cerrar();
    auto base = std::make_shared<BaseTemporalGrilla>();
    base->conexion.open(texto, platform::db::Durability::Scratch);
    a.texto = texto;
    a.ruta = platform::Paths::resolve(sesion.RutaBaseTemporal);
    // Read after the opening, which may have written the file itself.
    a.archivo = huella(a.ruta);
    a.base = base;
    return base;
}

void BaseTemporalGrilla::Cerrar() {
    Abierta &a = abierta();
    a.base.reset();
    a.archivo.reset();
}
