#include "data/clsLog.h"

#include "data/LogLinea.h"
#include "data/basDAO.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/Paths.h"
#include "platform/files/WriteAccess.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace {

constexpr int kDescripcionJet = 255;  // width of Log.Description in log.cri
constexpr int kDescripcionMySql = 500;
constexpr int kIntentosLinea = 4;
// Rotations of one second that find their names: the next one of that second gives up the entry.
constexpr int kRotacionesPorSegundo = 1000;

QString rutaServidorDeBases() {
    QString ruta = platform::IniStore::read(
        platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\Bases.ini")),
        QStringLiteral("SERVIDOR"), QStringLiteral("RUTA_DB"), QString());
    if (ruta.endsWith('\\') || ruta.endsWith('/')) ruta.chop(1);
    return ruta;
}

void crearTablaLog(platform::db::Connection &conexion) {
    conexion.execute(
        QStringLiteral("CREATE TABLE Log (ID COUNTER, UserName TEXT(255), [Action] TEXT(255), "
                       "ActionDateTime DATE, Description TEXT(255), MachineName TEXT(255))"));
}

// The last line of a file of CR LF lines, read from its end so a long log costs little.
QByteArray ultimaLinea(QFile &file) {
    const qint64 size = file.size();
    qint64 chunk = 4096;
    while (true) {
        const qint64 from = std::max<qint64>(0, size - chunk);
        file.seek(from);
        QByteArray tail = file.read(size - from);
        while (tail.endsWith('\n') || tail.endsWith('\r')) tail.chop(1);
        const qsizetype nl = tail.lastIndexOf('\n');
        if (nl >= 0 || from == 0) return nl >= 0 ? tail.mid(nl + 1) : tail;
        chunk *= 4;
    }
}

// "Log 05.03.24 - 14.07.09.log"; a later rotation of the same second adds " (2)", " (3)"...
QString nombreRotado(const QDateTime &momento, int vez) {
    QString nombre = QStringLiteral("Log ") + momento.toString(QStringLiteral("dd.MM.yy")) +
                     QStringLiteral(" - ") + momento.toString(QStringLiteral("HH.mm.ss"));
    if (vez > 1) nombre += QStringLiteral(" (%1)").arg(vez);
    return nombre + QStringLiteral(".log");
}

// Moved by its name, not copied: a full disk, which is what makes a write fail, has no room for a
// copy, and a copy cut short would lose the entries once the file is removed. Never over an earlier
// rotated log: that one holds history the moved file does not.
bool moverALogs(const QString &actual, const QString &carpeta, const QDateTime &momento) {
    for (int vez = 1; vez <= kRotacionesPorSegundo; ++vez) {
        const QString destino =
            platform::Paths::join(carpeta, QStringLiteral("\\Logs\\") + nombreRotado(momento, vez));
        if (platform::Paths::renameIfMissing(actual, destino)) return true;
        if (!QFile::exists(destino)) return false;
    }
    return false;
}

}  // namespace

clsLog::clsLog()
    : m_file(platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\Log.log"))),
      m_activeUser(QStringLiteral("Anonimo")),
      m_machineName(QSysInfo::machineHostName().left(100)) {}

QString clsLog::Letra(AccionLog action) {
    switch (action) {
        case AccionLog::Normal:
            return QStringLiteral("N");
        case AccionLog::Edicion:
            return QStringLiteral("E");
        case AccionLog::Remocion:
            return QStringLiteral("R");
        case AccionLog::Error:
            return QStringLiteral("X");
    }
    return QStringLiteral("N");
}

bool clsLog::OpenFile(const QString &file) {
    if (!file.isEmpty()) m_file = file;
    QFile f(platform::Paths::resolve(m_file));
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QByteArray last = ultimaLinea(f);
    if (!last.isEmpty()) {
        long number = 0;
        QString action, user, description;
        QDateTime when;
        if (!GetInformation(last, number, action, user, when, description)) return false;
    }
    return true;
}

// The text log is opened for each write and closed with it, so there is nothing left to close.
bool clsLog::CloseFile() {
    return true;
}

bool clsLog::GetInformation(const QByteArray &line, long &lineNumber, QString &action, QString &username,
                            QDateTime &dateTime, QString &description) {
    const QString plain = LogLinea::Descifrar(line);
    if (plain.isEmpty()) return true;
    LogLinea::Contenido c;
    if (!LogLinea::Leer(plain, c)) return false;
    lineNumber = c.lineNumber;
    m_lineasTotales = c.lineNumber;
    action = c.action;
    username = c.username;
    dateTime = c.dateTime;
    description = c.description;
    return true;
}

QString clsLog::GetLinea(const QByteArray &line, long &lineNumber, QString &action, QString &username,
                         QDateTime &dateTime, QString &description) {
    const QString plain = LogLinea::Descifrar(line);
    if (plain.isEmpty()) return QString();
    LogLinea::Contenido c;
    LogLinea::Leer(plain, c);
    bool ok = false;
    if (const long n = plain.left(5).toLong(&ok); ok) lineNumber = n;
    action = plain.mid(5, 1);
    username = plain.mid(6, 15);
    if (c.dateTime.isValid()) dateTime = c.dateTime;
    description = plain.mid(39);
    return plain;
}

void clsLog::AddLog(AccionLog action, const QString &description) {
    const QString ruta = rutaServidorDeBases();
    const QString letra = Letra(action);
    if (mMainTramvale::Sesion().EsMySQL()) {
        EscribirFilaMySql(letra, description);
        return;
    }
    // A row that cannot be written rotates the text log; the line still records the entry. Until
    // Bases.ini names the server folder there is no log.cri to write, only the line.
    bool rotado = false;
    if (!ruta.isEmpty() && !EscribirFilaJet(ruta, letra, description)) {
        if (!RotarArchivo()) return;
        rotado = true;
    }
    EscribirLinea(letra, description, rotado);
}

void clsLog::EscribirFilaMySql(const QString &letra, const QString &description) {
    using platform::db::SqlQuote::text;
    const QString sql =
        QStringLiteral("INSERT INTO Log (UserName,Action,ActionDateTime,Description,MachineName) VALUES (") +
        text(m_activeUser) + QStringLiteral(", ") + text(letra) + QStringLiteral(", NOW, ") +
        text(description.left(kDescripcionMySql)) + QStringLiteral(", ") + text(m_machineName) +
        QStringLiteral(")");
    clsObjetoDB().Execute(sql, true);
}

bool clsLog::EscribirFilaJet(const QString &rutaServidor, const QString &letra, const QString &description) {
    try {
        const QString archivo = platform::Paths::join(rutaServidor, QStringLiteral("\\log.cri"));
        // Made whole with its table before it takes its name, so copies of the program that log
        // at once all find it complete.
        if (!QFile::exists(archivo))
            platform::db::copyJetFile(
                platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\Temporal.mdb")),
                archivo, platform::db::CopySource::Template, platform::Paths::Publish::KeepExisting,
                [](const QString &copia) {
                    platform::db::Connection nueva;
                    nueva.open(platform::db::jetConnectionText(copia));
                    crearTablaLog(nueva);
                });
        // A log another account left without the group's write takes no row; opened only to read,
        // the engine would still leave files of its own beside it, which that account could not
        // write either. The start-up names the file.
        if (!platform::WriteAccess::firstRefusal(
                 platform::db::jetFilesToWrite(QFileInfo(archivo).absoluteFilePath()))
                 .path.isEmpty())
            return false;
        platform::db::Connection conexion;
        conexion.open(platform::db::jetConnectionText(archivo));
        if (!basDAO::ExisteTabla(&conexion, QStringLiteral("Log"))) crearTablaLog(conexion);
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Log WHERE 1 =2"), conexion, platform::db::CursorType::Static,
                platform::db::LockType::Optimistic);
        rs.addNew();
        rs["UserName"] = m_activeUser;
        rs["Action"] = letra;
        rs["ActionDateTime"] = platform::Clock::now();
        // Cut to the column rather than lose the row; the text line keeps the whole description.
        rs["Description"] = description.left(kDescripcionJet);
        rs["MachineName"] = m_machineName;
        rs.update();
        rs.close();
        return true;
    } catch (const platform::VbError &) {
        return false;
    }
}

// One rotation an entry at most: the file it starts holds only this entry, and what fails to
// write it (a full disk) fails the same on the next.
void clsLog::EscribirLinea(const QString &letra, const QString &description, bool rotado) {
    for (int intento = 0; intento < kIntentosLinea; ++intento) {
        if (OpenFile(QString()) && AgregarLinea(letra, description)) {
            ++m_lineasTotales;
            CloseFile();
            return;
        }
        CloseFile();
        if (rotado) continue;
        if (!RotarArchivo()) return;
        rotado = true;
    }
}

// The next line, after the last one OpenFile found.
bool clsLog::AgregarLinea(const QString &letra, const QString &description) {
    const QByteArray linea = LogLinea::Cifrar(LogLinea::Construir(m_lineasTotales + 1, letra, m_activeUser,
                                                                  platform::Clock::now(), description)) +
                             "\r\n";
    QFile f(platform::Paths::resolve(m_file));
    if (!f.open(QIODevice::Append | QIODevice::Unbuffered)) return false;
    const qint64 escritos = f.write(linea);
    if (escritos == linea.size()) return true;
    // A line cut short by a full disk would leave the file unreadable at its end. Only its own bytes
    // are taken back, while they still end the file: other copies append to the same log.
    if (escritos > 0) {
        const qint64 fin = ::lseek(f.handle(), 0, SEEK_CUR);
        if (fin >= escritos && f.size() == fin) f.resize(fin - escritos);
    }
    return false;
}

bool clsLog::RotarArchivo() {
    const QString carpeta = platform::Paths::programFolder();
    QDir(carpeta).mkpath(QStringLiteral("Logs"));
    CloseFile();
    const QString actual = platform::Paths::join(carpeta, QStringLiteral("\\Log.log"));
    if (QFile::exists(actual) && !moverALogs(actual, carpeta, platform::Clock::now())) return false;
    m_file = actual;
    // Only a new file: a name the move left in place still holds the entries.
    QFile nuevo(actual);
    return nuevo.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}
