// The import of the rate rolls of the city (CABA) and the province (ARBA) of Buenos Aires into
// TablaRetencionIIBB_PciaBsAs: the roll's rows are replaced in one transaction, so readers see the
// old roll until the new one is whole.
#include "common/ConsultasComunes.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/ConexionPrincipal.h"
#include "data/basMySQL.h"
#include "data/clsLog.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/TextCodec.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "taxes/clsRetencionIIBB.h"

#include <QFile>
#include <optional>

using platform::Currency;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

constexpr int PreguntaSiNo = platform::MsgStyle::YesNo | platform::MsgStyle::Question;
// Rows per insert: a 100,000-line roll goes in a few hundred statements.
constexpr int FilasPorSentencia = 250;

const QString PreguntaConvenio =
    QStringLiteral("¿ Prefiere que el sistema MARQUE a los clientes que tienen CONVENIO MULTILATERAL\r");
const QString SegundaLineaRetencion =
    QStringLiteral("para aplicarles el 50% de la alicuota de RETENCION indicada en el Padron ?");
const QString SegundaLineaPercepcion =
    QStringLiteral("para aplicarles el 50% de la alicuota de PERCEPCION indicada en el Padron ?");

// Where the fields of a roll's line lie (1-based start, length), and what the field holds.
struct Campo {
    int inicio, largo;
    const char *nombre;
};
struct Disposicion {
    Campo cuit, convenio, percepcion, retencion;  // a length of 0: not in this roll
};
const Campo Ausente{0, 0, ""};
const Disposicion PadronCABA{{28, 11, "el CUIT"},
                             {40, 1, "la marca de convenio"},
                             {46, 4, "la alícuota de percepción"},
                             {51, 4, "la alícuota de retención"}};
const Disposicion PadronARBAPercepciones{
    {30, 11, "el CUIT"}, {42, 1, "la marca de convenio"}, {48, 4, "la alícuota de percepción"}, Ausente};
const Disposicion PadronARBARetenciones{
    {30, 11, "el CUIT"}, {42, 1, "la marca de convenio"}, Ausente, {48, 4, "la alícuota de retención"}};

// A failure that ends the import, with the line it happened on (0: none in particular).
struct Fallo {
    long renglon;
    QString motivo;
};

// A field of the roll's layout as the line holds it. A line that ends before one of its fields
// is cut short: read as blank it would import a rate of 0, and the taxpayer would be withheld at
// nothing.
QString cortar(const QString &linea, Campo c, long renglon) {
    if (c.largo == 0) return QString();
    const QString valor = linea.mid(c.inicio - 1, c.largo);
    if (valor.size() < c.largo) {
        const QString columnas = c.largo == 1
                                     ? QStringLiteral("columna ") + QString::number(c.inicio)
                                     : QStringLiteral("columnas ") + QString::number(c.inicio) +
                                           QStringLiteral(" a ") + QString::number(c.inicio + c.largo - 1);
        throw Fallo{renglon, QStringLiteral("el renglón está cortado antes de completar ") +
                                 QString::fromUtf8(c.nombre) + QStringLiteral(" (") + columnas +
                                 QStringLiteral(")")};
    }
    return valor;
}

// The roll's lines, decoded as the Windows programs wrote them, CRLF or LF.
QStringList leerRenglones(const QString &archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Fallo{0, QStringLiteral("No se pudo abrir el archivo ") + archivo + QStringLiteral(": ") +
                           f.errorString()};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Fallo{0, QStringLiteral("No se pudo leer el archivo ") + archivo + QStringLiteral(": ") +
                           f.errorString()};
    QStringList renglones = platform::TextCodec::fromWindows1252(bytes).split(QLatin1Char('\n'));
    for (QString &r : renglones)
        if (r.endsWith(QLatin1Char('\r'))) r.chop(1);
    if (!renglones.isEmpty() && renglones.back().isEmpty()) renglones.removeLast();
    return renglones;
}

QString MensajeFallo(const Fallo &f) {
    return (f.renglon > 0 ? QStringLiteral("No se importó el padrón. Renglón ") + QString::number(f.renglon) +
                                QStringLiteral(": ")
                          : QStringLiteral("No se importó el padrón: ")) +
           f.motivo;
}

// A rate field as an amount of the regional format; a field that is none fails its line. A rate
// the roll does not carry is 0.
Currency tasa(const QString &linea, Campo c, long renglon) {
    if (c.largo == 0) return Currency();
    const QString campo = cortar(linea, c, renglon);
    if (!platform::IsNumeric(campo.trimmed()))
        throw Fallo{renglon, QStringLiteral("la alícuota '") + campo + QStringLiteral("' no es un importe")};
    return platform::CCur(campo.trimmed());
}

class Importacion {
public:
    Importacion(QString distrito, QString regimen, const Disposicion &d, bool conservarConvenio)
        : m_distrito(std::move(distrito)),
          m_regimen(std::move(regimen)),
          m_disposicion(d),
          m_conservarConvenio(conservarConvenio),
          m_db(data::ConexionPrincipalAbierta()) {}

    // Adds every line of the roll; blank lines are skipped. It runs inside the import's transaction,
    // so the windows are not served meanwhile: an event could open a box while other terminals wait.
    void Leer(const QStringList &renglones) {
        long numero = 0;
        for (const QString &renglon : renglones) {
            ++numero;
            if (renglon.trimmed().isEmpty()) continue;
            Agregar(renglon, numero);
            if (m_pendientes.size() >= FilasPorSentencia) {
                Enviar();
                mMainTramvale::MostrarEnBarraEstado(
                    2, QStringLiteral("Importando CUIT: ") + cortar(renglon, m_disposicion.cuit, numero));
            }
        }
        Enviar();
    }
    void Ejecutar(const QString &sql, long renglon) {
        try {
            m_db.execute(m_db.dialect() == platform::db::Dialect::MySql ? basMySQL::ReemplazarTerminos(sql)
                                                                        : sql);
        } catch (const platform::VbError &e) {
            throw Fallo{renglon, e.description()};
        }
    }

private:
    struct Fila {
        long renglon;
        QString valores;
    };
    void Agregar(const QString &renglon, long numero) {
        const QString cuit = cortar(renglon, m_disposicion.cuit, numero);
        const QString convenio =
            m_conservarConvenio ? cortar(renglon, m_disposicion.convenio, numero) : QStringLiteral("D");
        const Currency percepcion = tasa(renglon, m_disposicion.percepcion, numero);
        const Currency retencion = tasa(renglon, m_disposicion.retencion, numero);
        m_pendientes.push_back(
            {numero, QStringLiteral("(") + SqlQuote::text(m_distrito) + QStringLiteral(", ") +
                         SqlQuote::text(cuit) + QStringLiteral(", ") + consultas::importeSql(percepcion) +
                         QStringLiteral(", ") + consultas::importeSql(retencion) + QStringLiteral(", ") +
                         SqlQuote::text(m_regimen) + QStringLiteral(", ") + SqlQuote::text(convenio) +
                         QStringLiteral(")")});
    }
    QString Insercion(const QStringList &filas) const {
        return QStringLiteral(
                   "INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, "
                   "Porc_Retencion, Regimen, Convenio) VALUES ") +
               filas.join(QStringLiteral(", "));
    }
    void Enviar() {
        if (m_pendientes.empty()) return;
        QStringList filas;
        for (const Fila &f : m_pendientes) filas << f.valores;
        try {
            Ejecutar(Insercion(filas), m_pendientes.front().renglon);
        } catch (const Fallo &) {
            // The statement wrote none of its rows: row by row, the first that fails names its line.
            for (const Fila &f : m_pendientes) Ejecutar(Insercion({f.valores}), f.renglon);
            throw;
        }
        m_pendientes.clear();
    }

    QString m_distrito, m_regimen;
    Disposicion m_disposicion;
    bool m_conservarConvenio;
    platform::db::Connection &m_db;
    std::vector<Fila> m_pendientes;
};

// The transaction's own steps: a BEGIN or COMMIT the database refuses ends the import too.
void finDeTransaccion(void (clsObjetoDB::*paso)(), const char *motivo) {
    try {
        (ObjetoDB().*paso)();
    } catch (const platform::VbError &e) {
        throw Fallo{0, QString::fromUtf8(motivo) + QStringLiteral(": ") + e.description()};
    }
}

// Replaces a roll's rows in one transaction; the first failure undoes it and is shown once the
// transaction is over. The answer is the failure, or nothing when the roll was committed.
std::optional<Fallo> importar(const QString &Archivo, const QString &borrar, Importacion &importacion) {
    bool abierta = false;
    std::optional<Fallo> fallo;
    try {
        finDeTransaccion(&clsObjetoDB::BeginTrans, "no se pudo iniciar la transacción");
        abierta = true;
        importacion.Ejecutar(borrar, 0);
        importacion.Leer(leerRenglones(Archivo));
        finDeTransaccion(&clsObjetoDB::CommitTrans, "no se pudo confirmar la transacción");
        abierta = false;
    } catch (const Fallo &f) {
        fallo = f;
    } catch (const platform::VbError &e) {
        fallo = Fallo{0, e.description()};
    }
    if (fallo && abierta) {
        try {
            ObjetoDB().RollbackTrans();
        } catch (const platform::VbError &) {
            platform::ErrorState::clear();  // a failed COMMIT may have ended it; the cause is below
        }
    }
    mMainTramvale::MostrarEnBarraEstado(2, QString());
    if (!fallo) return std::nullopt;
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(MensajeFallo(*fallo), platform::MsgStyle::Exclamation, QString());
    return fallo;
}

}  // namespace

bool clsRetencionIIBB::ImportarPadronAltoRiesgo_CABA(QString &Archivo) {
    const bool conservar =
        mMainTramvale::MsgBoxTraducido(PreguntaConvenio + SegundaLineaRetencion, PreguntaSiNo, QString()) ==
        platform::MsgAnswer::Yes;
    Importacion importacion(QStringLiteral("CAPITAL"), QStringLiteral("C"), PadronCABA, conservar);
    return !importar(Archivo,
                     QStringLiteral("DELETE FROM TablaRetencionIIBB_PciaBsAs WHERE Distrito = 'CAPITAL'"),
                     importacion);
}

bool clsRetencionIIBB::ImportarPadronAltoRiesgo_ARBA(QString &Archivo) {
    const QString ruta = Archivo.trimmed();
    const QString tipo = ruta.right(13).left(3).toUpper();
    const QString periodo = ruta.right(10).left(6).toUpper();
    const bool retenciones = tipo == QLatin1String("RET");
    if (!retenciones && tipo != QLatin1String("PER")) {
        mMainTramvale::MsgBoxTraducido(QStringLiteral("No se reconoce el archivo como Padrón ARBA"),
                                       platform::MsgStyle::OkOnly, QString());
        return false;
    }
    if (mMainTramvale::MsgBoxTraducido(
            QStringLiteral("Usted va a importar el padrón de ") +
                (retenciones ? QStringLiteral("RETENCIONES") : QStringLiteral("PERCEPCIONES")) +
                QStringLiteral(" de ARBA del periodo ") + periodo,
            PreguntaSiNo, QString()) != platform::MsgAnswer::Yes)
        return false;
    const bool conservar =
        mMainTramvale::MsgBoxTraducido(
            PreguntaConvenio + (retenciones ? SegundaLineaRetencion : SegundaLineaPercepcion), PreguntaSiNo,
            QString()) == platform::MsgAnswer::Yes;
    const QString regimen = retenciones ? QStringLiteral("O") : QStringLiteral("B");
    Importacion importacion(QStringLiteral("PCIA.BS.AS"), regimen,
                            retenciones ? PadronARBARetenciones : PadronARBAPercepciones, conservar);
    const std::optional<Fallo> fallo =
        importar(Archivo,
                 QStringLiteral("DELETE FROM TablaRetencionIIBB_PciaBsAs WHERE Distrito = 'PCIA.BS.AS' "
                                "AND (Regimen = ") +
                     SqlQuote::text(regimen) + QStringLiteral(" OR Regimen IS NULL)"),
                 importacion);
    // Whatever the outcome, and once the transaction is over: on a data source the entry is a row
    // that a rollback would take with it. A failure is entered after it with its cause.
    if (clsLog *log = mMainTramvale::Sesion().LogActividad) {
        log->AddLog(AccionLog::Normal,
                    QStringLiteral("Se importo padron ARBA ") +
                        (retenciones ? QStringLiteral("Retenciones") : QStringLiteral("Percepciones")) +
                        QLatin1Char(' ') +
                        (conservar ? QStringLiteral("procesando") : QStringLiteral("sin procesar")) +
                        QStringLiteral(" columna CONVENIO"));
        if (fallo)
            log->AddLog(AccionLog::Error, QStringLiteral("clsRetencionIIBB.ImportarPadronAltoRiesgo_ARBA. ") +
                                              MensajeFallo(*fallo));
    }
    return !fallo;
}

long clsRetencionIIBB::ImportarPadronAltoRiesgo_ARBA_ContarRenglonesArchivo(QString &Archivo) {
    try {
        return static_cast<long>(leerRenglones(Archivo).size());
    } catch (const Fallo &) {
        return 0;
    }
}
