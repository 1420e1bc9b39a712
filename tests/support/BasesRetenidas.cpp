/*
 * Makes a child process open databases, optionally write to them, and hold them until told to let
 * go. The parent passes paths and flags by environment; the child creates a marker file once
 * everything is open, and RetenerBases polls for it. The child then blocks on its standard input,
 * which Soltar closes to end it. EscribirEnBases names no marker, so its child ends right after
 * writing.
 */
#include "support/BasesRetenidas.h"

#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <iostream>
#include <string>
#include <vector>

namespace testsupport {

namespace {

const char *const kBases = "TRAMVALE_BASES_RETENIDAS";
const char *const kEscribir = "TRAMVALE_BASES_ESCRIBIR";
const char *const kLista = "TRAMVALE_BASES_LISTA";

QMap<QString, QString> entorno(const QStringList &bases, bool escribir, const QString &lista) {
    QMap<QString, QString> variables{{kBases, bases.join('\n')}, {kEscribir, escribir ? "1" : "0"}};
    if (!lista.isEmpty()) variables.insert(kLista, lista);
    return variables;
}

}  // namespace

void AbrirBasesDelEntorno() {
    const QStringList bases = qEnvironmentVariable(kBases).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(bases.isEmpty());
    // Holds the connections until the function returns, past the wait on standard input.
    std::vector<std::unique_ptr<platform::db::Connection>> abiertas;
    for (const QString &base : bases) {
        SCOPED_TRACE(base.toStdString());
        if (!QFileInfo::exists(base)) {
            platform::db::createJetDatabase(base);
            platform::db::Connection nueva;
            nueva.open(platform::db::jetConnectionText(base));
            nueva.execute("CREATE TABLE Marca (Quien TEXT(20))");
        }
        auto conexion = std::make_unique<platform::db::Connection>();
        ASSERT_NO_THROW(conexion->open(platform::db::jetConnectionText(base)));
        if (qEnvironmentVariable(kEscribir) == QLatin1String("1")) {
            // The row carries the last part of the home path: /home/ana writes 'ana'. Marca.Quien
            // is declared for 20 characters.
            ASSERT_NO_THROW(conexion->execute("INSERT INTO Marca (Quien) VALUES ('" +
                                              qEnvironmentVariable("HOME").section('/', -1) + "')"));
        }
        abiertas.push_back(std::move(conexion));
    }
    const QString lista = qEnvironmentVariable(kLista);
    if (lista.isEmpty()) return;
    // Created only after the loop, since its mere existence tells the parent that every database
    // is open.
    QFile marca(lista);
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    std::string linea;
    while (std::getline(std::cin, linea)) {
    }
}

std::unique_ptr<QProcess> RetenerBases(const QString &prueba, const Cuenta &cuenta, const QStringList &bases,
                                       bool escribir) {
    const QString lista = cuenta.casa + QStringLiteral("/bases-abiertas");
    // A marker left by an earlier run would end the wait below at once.
    QFile::remove(lista);
    std::unique_ptr<QProcess> copia = empezarComoCuenta(prueba, cuenta, entorno(bases, escribir, lista));
    if (!copia) return nullptr;
    // Until the copy says it holds them, or ends without saying so; one stuck on the way is ended.
    const QDeadlineTimer limite(120000);
    while (!QFileInfo::exists(lista)) {
        // The 20 ms wait is also the pause between polls. The state is checked first because
        // waitForFinished returns false at once for a process that is no longer running.
        if (copia->state() == QProcess::NotRunning || copia->waitForFinished(20)) return nullptr;
        if (limite.hasExpired()) {
            copia->kill();
            copia->waitForFinished();
            return nullptr;
        }
    }
    return copia;
}

int EscribirEnBases(const QString &prueba, const Cuenta &cuenta, const QStringList &bases) {
    return correrComoCuenta(prueba, cuenta, entorno(bases, true, QString()));
}

int Soltar(QProcess &copia) {
    copia.closeWriteChannel();
    return esperarFin(copia);
}

}  // namespace testsupport
