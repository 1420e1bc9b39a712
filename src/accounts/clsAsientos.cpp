#include "accounts/clsAsientos.h"

#include "accounts/ClaveNueva.h"
#include "common/ConsultasComunes.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"

#include <QList>
#include <optional>

namespace {

using consultas::numero;
namespace SqlQuote = platform::db::SqlQuote;

constexpr long kAccionEliminacion = 2;

struct Linea {
    QString cuenta, descripcion;
    platform::Currency debe, haber;
};

platform::db::Connection &contabilidad() {
    const auto &base = mMainTramvale::Sesion().BaseContabilidad;
    if (!base || !base->isOpen())
        throw platform::VbError(3420, QStringLiteral("La base de contabilidad no está abierta"));
    return *base;
}

// The voucher type of an entry, as it has always been copied: the characters that would break a
// statement or a report field become "_".
QString tipoCopiado(const QVariant &valor) {
    QString tipo = basFuncionesCompartidas::NullDefault(valor, QString());
    for (const QChar c : {QChar(u'\''), QChar(u'<'), QChar(u'>'), QChar(u'|')})
        tipo.replace(c, QLatin1Char('_'));
    return tipo;
}

// The voucher type of entry n; nothing when it does not exist. A journal that cannot be read (not
// open) reaches the caller as platform::VbError.
std::optional<QString> cabecera(std::int32_t asiento) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Asientos WHERE Asiento = ") + numero(asiento), contabilidad());
    if (rs.EOF_()) return std::nullopt;
    return tipoCopiado(rs.value(QStringLiteral("TComp")));
}

const QString kNoSeCreoAsiento =
    QStringLiteral("No se pudo crear el asiento correspondiente al comprobante anulado");

void avisarFallo(const QString &texto) {
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(texto, platform::MsgStyle::Critical);
}

// The lines of entry n, by account: a journal's lines carry no key of their own to keep an order by.
QList<Linea> lineas(std::int32_t asiento) {
    QList<Linea> leidas;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Asientos_Items WHERE Asiento = ") + numero(asiento) +
                QStringLiteral(" ORDER BY Cuenta, CuenDesc, Debe, Haber"),
            contabilidad());
    for (; !rs.EOF_(); rs.moveNext())
        leidas << Linea{basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Cuenta")), QString()),
                        basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("CuenDesc")), QString()),
                        consultas::monedaDe(rs.value(QStringLiteral("Debe")), QStringLiteral("0")),
                        consultas::monedaDe(rs.value(QStringLiteral("Haber")), QStringLiteral("0"))};
    return leidas;
}

// The highest entry number plus one. The journal holds at least the entry being reversed; read as
// empty nevertheless, the next is 2.
std::int32_t siguienteAsiento() {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT MAX(Asiento) AS Ultimo FROM Asientos"), contabilidad());
    const QVariant ultimo = rs.EOF_() ? QVariant() : rs.value(QStringLiteral("Ultimo"));
    return ultimo.isNull() ? 2 : static_cast<std::int32_t>(platform::CLng(ultimo)) + 1;
}

}  // namespace

clsAsientos::clsAsientos() {
    Clear();
}

void clsAsientos::Clear() {
    m_items.clear();
    m_items.resize(1);
}

std::int32_t clsAsientos::InvertirAsiento(std::int32_t Asiento, const QDateTime &Fecha,
                                          const QString &DetalleAsiento) {
    std::optional<QString> tipo;
    // A journal that cannot be read says nothing of the entry: the reversal fails, and says why.
    if (!SentenciasEnUnidad::Leer([&] { tipo = cabecera(Asiento); })) {
        avisarFallo(QStringLiteral("No se pudo leer el asiento ") + QString::number(Asiento) +
                    QStringLiteral(" de la contabilidad (") + platform::ErrorState::description() +
                    QStringLiteral("). ") + kNoSeCreoAsiento);
        return -1;
    }
    if (!tipo) {
        avisarFallo(QStringLiteral("El asiento ") + QString::number(Asiento) +
                    QStringLiteral(" correspondiente al comprobante no existe en la contabilidad. ") +
                    kNoSeCreoAsiento);
        return 0;
    }
    QList<Linea> invertidas;
    if (!SentenciasEnUnidad::Leer([&] { invertidas = lineas(Asiento); })) return -1;

    const QString fecha = consultas::fechaSql(Fecha);
    std::int32_t nuevo = -1;
    const auto cabeceraNueva = [&] {
        platform::db::Connection &db = contabilidad();
        nuevo = ClaveNueva::InsertarConClavePropia(siguienteAsiento, [&](std::int32_t clave) {
            db.execute(
                QStringLiteral(
                    " INSERT INTO Asientos (Asiento, Cuenta, TComp, Fecha, Detalle, Carga, Modificado) "
                    " VALUES (") +
                numero(clave) + QStringLiteral(", '', ") + SqlQuote::text(*tipo) + QStringLiteral(", ") +
                fecha + QStringLiteral(", ") + SqlQuote::text(DetalleAsiento) +
                QStringLiteral(",  NOW, NOW )"));
        });
        return true;
    };
    // The old credit goes to the debit side and the old debit to the credit side: the reversal.
    const auto lineasNuevas = [&] {
        for (const Linea &l : invertidas)
            contabilidad().execute(
                QStringLiteral(
                    " INSERT INTO Asientos_Items (Asiento, Cuenta, CuenDesc, Debe, Haber, Fecha)  VALUES (") +
                numero(nuevo) + QStringLiteral(", ") + SqlQuote::text(l.cuenta) + QStringLiteral(", ") +
                SqlQuote::text(l.descripcion) + QStringLiteral(", ") + consultas::importeSql(l.haber) +
                QStringLiteral(", ") + consultas::importeSql(l.debe) + QStringLiteral(", ") + fecha +
                QStringLiteral(")"));
        return true;
    };
    std::shared_ptr<platform::db::Connection> base = mMainTramvale::Sesion().BaseContabilidad;
    return SentenciasEnUnidad::Ejecutar(*base, {cabeceraNueva, lineasNuevas}) ? nuevo : -1;
}

bool clsAsientos::EliminarAsiento(std::int32_t Asiento) {
    if (Asiento == 0) return false;
    const std::shared_ptr<platform::db::Connection> base = mMainTramvale::Sesion().BaseContabilidad;
    if (!base || !base->isOpen()) return false;
    const auto borrar = [&](const char *tabla) {
        return [&base, tabla, Asiento] {
            base->execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabla) +
                          QStringLiteral(" WHERE Asiento = ") + numero(Asiento));
            return true;
        };
    };
    if (!SentenciasEnUnidad::Ejecutar(*base, {borrar("Asientos"), borrar("Asientos_Items")})) return false;
    mMainTramvale::RegistrarActividad(kAccionEliminacion,
                                      QStringLiteral("Se elimino el Asiento ") + numero(Asiento));
    return true;
}
