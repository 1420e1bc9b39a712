#include "platform/printer/RegistroRetenidos.h"

#include "platform/files/Paths.h"
#include "platform/files/WriteAccess.h"
#include "platform/printer/AvisoServidor.h"
#include "platform/runtime/EstaMaquina.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <mutex>

namespace platform::printer::RegistroRetenidos {

namespace {

using EstaMaquina::Proceso;

QString leer(const QString &ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(archivo.readAll()).trimmed();
}

QString archivoPropio() {
    const Proceso yo = EstaMaquina::esteProceso();
    return QDir(carpeta()).filePath(
        QStringLiteral("%1-%2-%3-%4.txt").arg(yo.maquina, yo.arranque).arg(yo.pid).arg(yo.inicio));
}

// The machine is named by its id ("id-maquina"): a record of an earlier version names it by its host
// name only ("maquina"), which two terminals may share, and is never taken for this machine's. When it
// was written ("escrito", by the writer's clock) tells a cloned terminal from an earlier boot.
QByteArray escribir(const Proceso &p, const std::vector<Retenido> &trabajos) {
    QByteArray texto = "id-maquina=" + p.maquina.toUtf8() + "\narranque=" + p.arranque.toUtf8() +
                       "\npid=" + QByteArray::number(p.pid) + "\ninicio=" + p.inicio.toUtf8() +
                       "\nescrito=" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
    for (const Retenido &r : trabajos)
        texto += "trabajo=" + r.servidor + '\t' + r.cola + '\t' + QByteArray::number(r.trabajo) + '\t' +
                 r.titulo.simplified().toUtf8() + '\n';
    return texto;
}

// A line that names no job whole is passed over, and said: the other jobs of the record are still
// cancelled.
bool interpretar(const QString &archivo, const QString &texto, Proceso &p, std::vector<Retenido> &trabajos) {
    for (const QString &linea : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString clave = linea.section(QLatin1Char('='), 0, 0);
        const QString valor = linea.section(QLatin1Char('='), 1);
        if (clave == QLatin1String("id-maquina")) p.maquina = valor;
        if (clave == QLatin1String("arranque")) p.arranque = valor;
        if (clave == QLatin1String("pid")) p.pid = valor.toLongLong();
        if (clave == QLatin1String("inicio")) p.inicio = valor;
        if (clave == QLatin1String("escrito")) p.escrito = std::max(p.escrito, valor.toLongLong());
        if (clave != QLatin1String("trabajo")) continue;
        const QStringList partes = valor.split(QLatin1Char('\t'));
        bool numero = false;
        const int trabajo = partes.size() < 4 ? 0 : partes[2].toInt(&numero);
        if (!numero || trabajo <= 0 || partes[0].isEmpty() || partes[1].isEmpty()) {
            AvisoServidor::decir(
                QStringLiteral("Se pasa por alto una línea que no se entiende del registro de "
                               "trabajos retenidos ") +
                archivo + QStringLiteral(": ") + linea);
            continue;
        }
        trabajos.push_back({partes[0].toUtf8(), partes[1].toUtf8(), trabajo, partes[3]});
    }
    return p.pid > 0 && !p.maquina.isEmpty();
}

// This process's held jobs, by the record they were noted in (the program folder of that moment).
std::mutex g_mutex;
std::map<QString, std::vector<Retenido>> g_propios;

// Called with g_mutex held. False when the record could not be written, with why in `falla`.
// `archivo` is a copy: the map's own key is gone once its entry is erased.
bool guardar(QString archivo, QString *falla = nullptr) {
    const auto entrada = g_propios.find(archivo);
    if (entrada == g_propios.end() || entrada->second.empty()) {
        if (entrada != g_propios.end()) g_propios.erase(entrada);
        if (QFile::exists(archivo) && !QFile::remove(archivo))
            AvisoServidor::decir(QStringLiteral("No se pudo borrar el registro de trabajos retenidos ") +
                                 archivo);
        return true;
    }
    QString motivo;
    const QString carpetaDelRegistro = QFileInfo(archivo).path();
    if (!WriteAccess::makeSharedFolder(carpetaDelRegistro))
        motivo = Paths::writeFailureMessage(archivo);
    else if (Paths::replaceFile(archivo, escribir(EstaMaquina::esteProceso(), entrada->second), &motivo))
        return true;
    AvisoServidor::decir(motivo);
    if (falla) *falla = motivo;
    return false;
}

}  // namespace

QString carpeta() {
    return Paths::join(Paths::programFolder(), QStringLiteral("TrabajosRetenidos"));
}

bool anotar(const Retenido &retenido, QString *falla) {
    const QString archivo = archivoPropio();
    const std::lock_guard<std::mutex> cierre(g_mutex);
    g_propios[archivo].push_back(retenido);
    return guardar(archivo, falla);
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
    // A write of a record cut short leaves its temporary file.
    Paths::clearLeftovers(carpeta());
    const QDir dir(carpeta());
    for (const QFileInfo &registro : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        Dejado dejado{registro.absoluteFilePath(), {}};
        Proceso proceso;
        const bool entendido = interpretar(dejado.archivo, leer(dejado.archivo), proceso, dejado.trabajos);
        // Written after this boot began, by either clock (the writer's, the file's): never an
        // earlier boot's.
        proceso.escrito = std::max(proceso.escrito, registro.lastModified().toMSecsSinceEpoch());
        if (!entendido || !EstaMaquina::termino(proceso)) continue;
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
