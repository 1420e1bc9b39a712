/*
 * Drives the mariadb script with start and stop, and reads what a start prints to learn how to
 * reach the server. The ODBCINI line leads to an ini file that names the driver, the socket line
 * gives the socket, and textoConexion joins both into one text. A filled m_socket is what counts
 * as started.
 */
#include "support/ServidorMariaDbPrivado.h"

#include "support/ScriptDePrueba.h"

#include <gtest/gtest.h>
#include <QSettings>

namespace testsupport {

ServidorMariaDbPrivado::ServidorMariaDbPrivado() {
    iniciar();
}

ServidorMariaDbPrivado::~ServidorMariaDbPrivado() {
    if (iniciado()) detener();
}

void ServidorMariaDbPrivado::script(const QString &orden, QString *salida) {
    // A first start makes the server's data folder: some seconds.
    const QString escrito =
        correrScript(QStringLiteral("mariadb"), orden, m_carpeta.file(QStringLiteral("servidor")), 120000);
    if (salida) *salida = escrito;
}

void ServidorMariaDbPrivado::iniciar() {
    QString salida;
    script(QStringLiteral("start"), &salida);
    // Under a full test load a first start can outlast the script's wait: one more try.
    if (!salida.contains(QLatin1String("export ODBCINI="))) {
        script(QStringLiteral("stop"));
        script(QStringLiteral("start"), &salida);
    }
    QString odbcIni;
    for (const QString &linea : salida.split('\n')) {
        // Keeps everything after the first "=", so a value may itself hold one: "export
        // ODBCINI=/a/b=c" gives "/a/b=c".
        const QString valor = linea.section('=', 1);
        if (linea.startsWith(QLatin1String("export ODBCINI="))) odbcIni = valor;
        if (linea.startsWith(QLatin1String("export TRAMVALE_TEST_MYSQL_SOCKET="))) m_socket = valor;
    }
    if (!odbcIni.isEmpty()) {
        QSettings ini(odbcIni, QSettings::IniFormat);
        m_driver = ini.value(QStringLiteral("tramvale_test/Driver")).toString();
    }
    // Without a driver no connection text can work, so the socket goes too and iniciado() says
    // false.
    if (m_driver.isEmpty()) m_socket.clear();
}

void ServidorMariaDbPrivado::detener() {
    script(QStringLiteral("stop"));
    m_socket.clear();
}

QString ServidorMariaDbPrivado::textoConexion() const {
    return QStringLiteral(
               "Driver=%1;Server=localhost;Socket=%2;Database=tramvale;User=tramvale;"
               "Password=tramvale;Option=3;CHARSET=utf8mb4")
        .arg(m_driver, m_socket);
}

}  // namespace testsupport
