#pragma once

#include "support/TempDir.h"

#include <QString>

namespace testsupport {

// A MariaDB server of the test's own, in a scratch folder (scripts/mariadb), for tests that stop
// and start a server: the one all tests share is never touched. Tests skip when the shared test
// server is not configured either (no MariaDB here).
class ServidorMariaDbPrivado {
public:
    ServidorMariaDbPrivado();
    ~ServidorMariaDbPrivado();
    ServidorMariaDbPrivado(const ServidorMariaDbPrivado &) = delete;
    ServidorMariaDbPrivado &operator=(const ServidorMariaDbPrivado &) = delete;

    bool iniciado() const { return !m_socket.isEmpty(); }
    void iniciar();
    void detener();
    // The connection text for its database "tramvale", without a data-source name.
    QString textoConexion() const;

private:
    void script(const QString &orden, QString *salida = nullptr);

    TempDir m_carpeta;
    QString m_socket;
    QString m_driver;
};

}  // namespace testsupport
