// A process a file names has ended only when this machine can tell: its machine by id (not by host
// name), an earlier boot, or a pid no process has now, or has with another start time. What cannot
// be read never counts as ended.
#include "platform/runtime/EstaMaquina.h"
#include "support/ProcesoTerminado.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QMap>
#include <cerrno>
#include <optional>

namespace EstaMaquina = platform::EstaMaquina;

namespace {

QString statDe(qint64 pid) {
    return QStringLiteral("/proc/%1/stat").arg(pid);
}

// A stat line whose command name holds blanks and parentheses, starting at `inicio`.
QByteArray statCon(qint64 pid, const QByteArray &inicio) {
    QByteArray linea = QByteArray::number(pid) + " (a) (b c) S";
    for (int campo = 4; campo < 22; ++campo) linea += " 7";
    return linea + ' ' + inicio + " 9 9 9\n";
}

// The system as a case sees it: the files it names are given (nullopt: missing), the rest read.
class Sistema {
public:
    explicit Sistema(QMap<QString, std::optional<QByteArray>> archivos) {
        EstaMaquina::setReaderForTests(
            [archivos = std::move(archivos)](const QString &ruta, QByteArray &contenido) {
                if (!archivos.contains(ruta)) return EstaMaquina::leerDelSistema(ruta, contenido);
                const std::optional<QByteArray> &dado = archivos.value(ruta);
                if (!dado) return ENOENT;
                if (*dado == "ilegible") return EACCES;
                contenido = *dado;
                return 0;
            });
    }
    ~Sistema() { EstaMaquina::setReaderForTests(nullptr); }
    Sistema(const Sistema &) = delete;
    Sistema &operator=(const Sistema &) = delete;
};

const QString kMachineId = QStringLiteral("/etc/machine-id");
const QString kDbus = QStringLiteral("/var/lib/dbus/machine-id");
const QString kArranque = QStringLiteral("/proc/sys/kernel/random/boot_id");

TEST(EstaMaquina, AProcessHasEndedOnlyWhenThisMachineCanTell) {
    const qint64 propio = ::getpid();
    const qint64 muerto = testsupport::pidTerminado();
    enum class Maquina { Esta, Otra, SinId, SoloDbus };
    // Clocks of terminals sharing a folder differ a little: a minute is within their margin.
    const qint64 comienzo = EstaMaquina::comienzoDelArranque();
    const struct {
        const char *caso;
        Maquina maquina;
        bool otroArranque;
        qint64 pid;
        QByteArray inicioNombrado;            // the start time the file names
        std::optional<QByteArray> statAhora;  // what /proc/<pid>/stat holds now; nullopt: missing
        bool termino;
        qint64 escrito = 0;  // when the file was written; 0: not known
    } casos[] = {
        {"this process", Maquina::Esta, false, propio, "4242", statCon(propio, "4242"), false},
        {"its pid now another process's", Maquina::Esta, false, propio, "4242", statCon(propio, "5151"),
         true},
        {"a pid no process has", Maquina::Esta, false, muerto, "4242", std::nullopt, true},
        {"an earlier boot of this machine", Maquina::Esta, true, propio, "4242", statCon(propio, "4242"),
         true},
        {"an earlier boot, written before this one began", Maquina::Esta, true, propio, "4242",
         statCon(propio, "4242"), true, comienzo - 3600 * 1000},
        // Terminals cloned from one disk share the machine id: this boot cannot be an earlier one.
        {"another boot, written since this one began", Maquina::Esta, true, propio, "4242",
         statCon(propio, "4242"), false, comienzo + 1000},
        {"another boot, written a moment before this one began", Maquina::Esta, true, propio, "4242",
         statCon(propio, "4242"), false, comienzo - 1000},
        {"running, its start time unreadable", Maquina::Esta, false, propio, "4242", "ilegible", false},
        {"running, its start time cut short", Maquina::Esta, false, propio, "4242", "1 (a) S 1 2", false},
        {"ended, its start time unreadable", Maquina::Esta, false, muerto, "4242", "ilegible", true},
        {"running, its maker could not read its start", Maquina::Esta, false, propio, "",
         statCon(propio, "4242"), false},
        {"another machine's", Maquina::Otra, false, muerto, "4242", std::nullopt, false},
        {"on a machine with no id", Maquina::SinId, false, muerto, "4242", std::nullopt, false},
        {"on a machine with D-Bus's id only", Maquina::SoloDbus, false, muerto, "4242", std::nullopt, true},
    };
    const QByteArray id = "0123456789abcdef0123456789abcdef\n";
    const QByteArray arranque = "9592ea5e-9793-412b-8c37-42aaeea281ad\n";
    QString estaMaquina;
    QString esteArranque;
    {
        const Sistema sistema({{kMachineId, id}, {kArranque, arranque}});
        estaMaquina = EstaMaquina::id();
        esteArranque = EstaMaquina::arranque();
    }
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const EstaMaquina::Proceso nombrado{
            c.maquina == Maquina::Otra ? QStringLiteral("fedcba9876543210") : estaMaquina,
            c.otroArranque ? QStringLiteral("0123456789ab") : esteArranque, c.pid,
            QString::fromLatin1(c.inicioNombrado), c.escrito};
        const bool conId = c.maquina == Maquina::Esta || c.maquina == Maquina::Otra;
        const Sistema sistema({{kMachineId, conId ? std::optional(id) : std::nullopt},
                               {kDbus, c.maquina == Maquina::SoloDbus ? std::optional(id) : std::nullopt},
                               {kArranque, arranque},
                               {statDe(c.pid), c.statAhora}});
        EXPECT_EQ(EstaMaquina::termino(nombrado), c.termino);
    }
}

// The machine id itself is never written down: a hash of it stands for it.
TEST(EstaMaquina, TheMachineIsNamedByAHashOfItsIdAndTheProcessByItsStart) {
    const QByteArray id = "0123456789abcdef0123456789abcdef";
    const Sistema sistema({{kMachineId, id + '\n'}, {statDe(::getpid()), statCon(::getpid(), "4242")}});
    const EstaMaquina::Proceso yo = EstaMaquina::esteProceso();
    EXPECT_EQ(yo.maquina.size(), 16);
    EXPECT_FALSE(QString::fromLatin1(id).contains(yo.maquina));
    EXPECT_EQ(yo.pid, ::getpid());
    EXPECT_EQ(yo.inicio, QStringLiteral("4242"));
}

}  // namespace
