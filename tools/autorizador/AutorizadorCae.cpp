/*
 * Replaces the mark in Facturas.CAE with a generated code and an expiry date once a voucher has
 * carried the mark long enough. Each pass reads the marked vouchers afresh and compares them with
 * the first-seen times kept in memory between passes. The caller supplies both the clock reading
 * and the date, and sets the rhythm by how often it calls.
 */
#include "autorizador/AutorizadorCae.h"

#include "common/ConsultasComunes.h"
#include "data/basMySQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"

#include <QDateTime>
#include <set>

namespace autorizador {

namespace {

QString enDialecto(platform::db::Connection &base, QString sql) {
    return base.dialect() == platform::db::Dialect::MySql
               ? basMySQL::ConvertirSQL(sql, basMySQL::TipoBaseMySQL)
               : sql;
}

std::set<long long> marcados(platform::db::Connection &base) {
    std::set<long long> ids;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT NroInterno FROM Facturas WHERE CAE = ") +
                platform::db::SqlQuote::text(kMarcaCae),
            base, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly);
    while (!rs.EOF_()) {
        ids.insert(rs.field(0).value().toLongLong());
        rs.moveNext();
    }
    rs.close();
    return ids;
}

}  // namespace

// Five digits from the day and nine from the voucher: 1 January 2024 is Julian day 2460311, so
// voucher 42 gets 60311000000042. The zero padding keeps the length at 14.
QString CodigoCae(long long nroInterno, const QDate &dia) {
    const QString prefijo = QString::number(dia.toJulianDay() % 100000).rightJustified(5, '0');
    return prefijo + QString::number(nroInterno % 1000000000).rightJustified(9, '0');
}

AutorizadorCae::AutorizadorCae(platform::db::Connection &base, std::chrono::milliseconds demora)
    : m_base(base), m_demora(demora) {}

int AutorizadorCae::Pasada(Reloj::time_point ahora, const QDate &hoy) {
    const std::set<long long> ids = marcados(m_base);
    // A voucher no longer marked (authorised elsewhere, deleted by an undo) is forgotten.
    std::erase_if(m_vistos, [&](const auto &visto) { return !ids.contains(visto.first); });
    int autorizados = 0;
    const QString vencimiento = consultas::fechaSql(QDateTime(hoy.addDays(kDiasVencimiento), QTime(0, 0)));
    for (long long id : ids) {
        // The first sighting stays on later passes, so the wait is counted from it. With a delay
        // of zero a voucher is authorised in the pass that first sees it.
        const auto it = m_vistos.try_emplace(id, ahora).first;
        if (ahora - it->second < m_demora) continue;
        // Only over the mark: a code written meanwhile by someone else stays.
        const long cambiadas = m_base.execute(enDialecto(
            m_base, QStringLiteral("UPDATE Facturas SET CAE = ") +
                        platform::db::SqlQuote::text(CodigoCae(id, hoy)) +
                        QStringLiteral(", CAE_Vencimiento = ") + vencimiento +
                        QStringLiteral(" WHERE NroInterno = ") + platform::db::SqlQuote::number(id) +
                        QStringLiteral(" AND CAE = ") + platform::db::SqlQuote::text(kMarcaCae)));
        // Reached only when the update did not throw; after a failure the first-seen time remains,
        // and the next pass tries again without a new wait.
        m_vistos.erase(id);
        // Adds zero when the mark was gone by the time of the update, so the total counts rows
        // really written.
        autorizados += static_cast<int>(cambiadas);
    }
    return autorizados;
}

}  // namespace autorizador
