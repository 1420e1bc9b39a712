#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Driver.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace testsupport {

// Counters of the server session behind a connection to a data source (SHOW SESSION STATUS), as
// they move over some work; the reads of the counters themselves are left out.
class PeticionesServidor {
public:
    // `nombres`: the counters to follow besides the requests ("Com_savepoint", ...).
    explicit PeticionesServidor(platform::db::Connection &conexion, QStringList nombres = {})
        : m_conexion(conexion), m_nombres(std::move(nombres)) {
        m_nombres << QStringLiteral("Questions") << QStringLiteral("Com_stmt_prepare");
    }

    // Runs the work; afterwards peticiones() and cambio() tell what it sent.
    void medir(const std::function<void()> &trabajo) {
        const QHash<QString, qlonglong> primera = leer(), segunda = leer();
        trabajo();
        const QHash<QString, qlonglong> despues = leer();
        for (const QString &n : m_nombres) m_cambio[n] = despues[n] - segunda[n] - (segunda[n] - primera[n]);
    }
    // Statements run and statements prepared: each a round trip to the server.
    qlonglong peticiones() const {
        return m_cambio.value(QStringLiteral("Questions")) +
               m_cambio.value(QStringLiteral("Com_stmt_prepare"));
    }
    qlonglong cambio(const QString &nombre) const { return m_cambio.value(nombre); }

private:
    QHash<QString, qlonglong> leer() {
        const platform::db::QueryResult r =
            m_conexion.driver().query(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('") +
                                      m_nombres.join(QStringLiteral("','")) + QStringLiteral("')"));
        QHash<QString, qlonglong> valores;
        for (const auto &fila : r.rows) valores[fila.at(0).toString()] = fila.at(1).toLongLong();
        return valores;
    }

    platform::db::Connection &m_conexion;
    QStringList m_nombres;
    QHash<QString, qlonglong> m_cambio;
};

}  // namespace testsupport
