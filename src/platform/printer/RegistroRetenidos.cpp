#include "platform/printer/RegistroRetenidos.h"

#include "platform/files/Paths.h"
#include "platform/printer/AvisoServidor.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <map>
#include <mutex>

namespace platform::printer::RegistroRetenidos {

namespace {

// A process as a record names it.
struct Proceso {
    QString maquina;
    QString arranque;  // the boot of the machine
    qint64 pid = 0;
    QString inicio;  // when the process started, in the machine's clock ticks since its boot
};

QString leer(const QString &ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(archivo.readAll()).trimmed();
}

QString arranqueDeLaMaquina() {
    return leer(QStringLiteral("/proc/sys/kernel/random/boot_id"));
}

// Field 22 of /proc/<pid>/stat; the command's name (field 2) may hold blanks and parentheses, so
// the fields are counted after its last ')'.
QString inicioDe(qint64 pid) {
    const QString stat = leer(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype fin = stat.lastIndexOf(QLatin1Char(')'));
    if (fin < 0) return {};
    const QStringList campos = stat.mid(fin + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Counted from field 3 (the state).
    constexpr int kInicio = 22 - 3;
    return campos.size() > kInicio ? campos.at(kInicio) : QString();
}

const Proceso &esteProceso() {
    static const Proceso proceso{QSysInfo::machineHostName(), arranqueDeLaMaquina(), ::getpid(),
                                 inicioDe(::getpid())};
    return proceso;
}

bool termino(const Proceso &p) {
    const Proceso &yo = esteProceso();
    if (p.maquina != yo.maquina || p.maquina.isEmpty()) return false;
    if (p.arranque != yo.arranque) return true;
    const QString inicio = inicioDe(p.pid);
    return inicio.isEmpty() || inicio != p.inicio;
}

QString archivoPropio() {
    const Proceso &yo = esteProceso();
    return QDir(carpeta()).filePath(
        QStringLiteral("%1-%2-%3.txt").arg(yo.maquina).arg(yo.pid).arg(yo.inicio));
}

QByteArray escribir(const Proceso &p, const std::vector<Retenido> &trabajos) {
    QByteArray texto = "maquina=" + p.maquina.toUtf8() + "\narranque=" + p.arranque.toUtf8() +
                       "\npid=" + QByteArray::number(p.pid) + "\ninicio=" + p.inicio.toUtf8() + '\n';
    for (const Retenido &r : trabajos)
        texto += "trabajo=" + r.servidor + '\t' + r.cola + '\t' + QByteArray::number(r.trabajo) + '\t' +
                 r.titulo.simplified().toUtf8() + '\n';
    return texto;
}

bool interpretar(const QString &texto, Proceso &p, std::vector<Retenido> &trabajos) {
    for (const QString &linea : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString clave = linea.section(QLatin1Char('='), 0, 0);
        const QString valor = linea.section(QLatin1Char('='), 1);
        if (clave == QLatin1String("maquina")) p.maquina = valor;
        if (clave == QLatin1String("arranque")) p.arranque = valor;
        if (clave == QLatin1String("pid")) p.pid = valor.toLongLong();
        if (clave == QLatin1String("inicio")) p.inicio = valor;
        if (clave != QLatin1String("trabajo")) continue;
        const QStringList partes = valor.split(QLatin1Char('\t'));
        if (partes.size() < 4) return false;
        trabajos.push_back({partes[0].toUtf8(), partes[1].toUtf8(), partes[2].toInt(), partes[3]});
    }
    return p.pid > 0 && !p.maquina.isEmpty();
}

// This process's held jobs, by the record they were noted in (the program folder of that moment).
std::mutex g_mutex;
std::map<QString, std::vector<Retenido>> g_propios;

// Called with g_mutex held. False when the record could not be written. `archivo` is a copy: the
// map's own key is gone once its entry is erased.
bool guardar(QString archivo) {
    const std::vector<Retenido> &trabajos = g_propios[archivo];
    QString falla;
    if (trabajos.empty()) {
        g_propios.erase(archivo);
        if (QFile::exists(archivo) && !QFile::remove(archivo))
            AvisoServidor::decir(QStringLiteral("No se pudo borrar el registro de trabajos retenidos ") +
                                 archivo);
        return true;
    }
    QDir().mkpath(QFileInfo(archivo).path());
    if (Paths::replaceFile(archivo, escribir(esteProceso(), trabajos), &falla)) return true;
    AvisoServidor::decir(falla);
    return false;
}

}  // namespace

QString carpeta() {
    return Paths::join(Paths::programFolder(), QStringLiteral("TrabajosRetenidos"));
}

bool anotar(const Retenido &retenido) {
    const QString archivo = archivoPropio();
    const std::lock_guard<std::mutex> cierre(g_mutex);
    g_propios[archivo].push_back(retenido);
    return guardar(archivo);
}

void quitar(const QByteArray &servidor, int trabajo) {
    const std::lock_guard<std::mutex> cierre(g_mutex);
    for (auto &[archivo, trabajos] : g_propios) {
        const auto antes = trabajos.size();
        std::erase_if(trabajos,
                      [&](const Retenido &r) { return r.servidor == servidor && r.trabajo == trabajo; });
        if (trabajos.size() != antes) {
            guardar(archivo);
            return;
        }
    }
}

std::vector<Dejado> dejados() {
    std::vector<Dejado> lista;
    const QDir dir(carpeta());
    for (const QString &nombre : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        Dejado dejado{dir.filePath(nombre), {}};
        Proceso proceso;
        if (!interpretar(leer(dejado.archivo), proceso, dejado.trabajos) || !termino(proceso)) continue;
        lista.push_back(std::move(dejado));
    }
    return lista;
}

void olvidar(const Dejado &dejado) {
    if (!QFile::remove(dejado.archivo) && QFile::exists(dejado.archivo))
        AvisoServidor::decir(QStringLiteral("No se pudo borrar el registro de trabajos retenidos ") +
                             dejado.archivo);
}

}  // namespace platform::printer::RegistroRetenidos
