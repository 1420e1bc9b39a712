/*
 * Runs the start-up with scripted answers, in this process or in a child under another account,
 * and gives back its code and boxes. For a child, ArrancarComoCuenta joins the answers into an
 * environment variable; there ArrancarDelEntorno splits them, calls ArrancarAqui and writes the
 * result as JSON for the parent to read. Both sides must therefore agree on the comma-separated
 * list and on the JSON keys.
 */
#include "support/ArranqueComoCuenta.h"

#include "controls/frmMess.h"
#include "mainwindow/frmMain.h"
#include "platform/runtime/Clock.h"
#include "session/EstadoSesion.h"
#include "support/Arranque.h"
#include "support/UserConfigScope.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

namespace {

const char *const kVariableSalida = "TRAMVALE_ARRANQUE_SALIDA";
const char *const kVariableRespuestas = "TRAMVALE_ARRANQUE_RESPUESTAS";
// Stands in the JSON for an absent code, and is also what a missing key reads as, so no start-up
// may end with this value.
constexpr int kSinCodigo = -1000;

void escribirResultado(const QString &ruta, const Resultado &r) {
    QJsonArray cajas;
    for (const Caja &c : r.cajas) cajas.append(QJsonObject{{"estilo", c.estilo}, {"texto", c.texto}});
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QJsonDocument(QJsonObject{{"codigo", r.codigo.value_or(kSinCodigo)}, {"cajas", cajas}}).toJson());
}

std::optional<Resultado> leerResultado(const QString &ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    Resultado r;
    if (const int codigo = o.value("codigo").toInt(kSinCodigo); codigo != kSinCodigo) r.codigo = codigo;
    for (const auto &c : o.value("cajas").toArray())
        r.cajas.push_back({c.toObject().value("estilo").toInt(), c.toObject().value("texto").toString()});
    return r;
}

}  // namespace

Resultado ArrancarAqui(const std::vector<Respuesta> &respuestas,
                       const std::function<void(const platform::ScriptedDialogService::Shown &)> &alMostrar) {
    UserConfigScope usuario;
    platform::ScriptedDialogService dialogos;
    if (alMostrar) dialogos.onShown(alMostrar);
    mMainTramvale::ReiniciarSesion();
    relojQueCorre();
    ponerRegionalArgentina();
    // The whole script is queued before correrMain, because the boxes open inside that call.
    for (const Respuesta &respuesta : respuestas) {
        if (const int *boton = std::get_if<int>(&respuesta))
            dialogos.answer(*boton);
        else
            dialogos.answerText(std::get<QString>(respuesta));
    }
    Resultado r;
    r.codigo = correrMain();
    // Copied before the windows are taken down, so a box shown during the teardown stays out of
    // the result.
    for (const auto &shown : dialogos.shown()) r.cajas.push_back({shown.style, shown.text});
    frmMain::Destruir();
    frmMess::Instancia().hide();
    mMainTramvale::ReiniciarSesion();
    platform::Clock::reset();
    return r;
}

void ArrancarDelEntorno() {
    std::vector<Respuesta> respuestas;
    for (const QString &r : qEnvironmentVariable(kVariableRespuestas).split(',', Qt::SkipEmptyParts)) {
        bool boton = false;
        const int numero = r.toInt(&boton);
        // What parses as an integer becomes a button, the rest a text: "1,/srv/datos" gives button
        // 1, then that folder. A text answer must not be empty, hold a comma or read as a number.
        respuestas.push_back(boton ? Respuesta(numero) : Respuesta(r));
    }
    escribirResultado(qEnvironmentVariable(kVariableSalida), ArrancarAqui(respuestas));
}

void DeLaCuenta(const QString &carpeta, const Cuenta &c) {
    // A failed ASSERT leaves only this function; the caller goes on with the failure recorded.
    ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), c.uid, c.gid), 0) << carpeta.toStdString();
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ASSERT_EQ(::chown(QFile::encodeName(it.next()).constData(), c.uid, c.gid), 0);
}

Resultado ArrancarComoCuenta(const QString &prueba, const Cuenta &cuenta, const QString &programa,
                             const std::vector<Respuesta> &respuestas) {
    EXPECT_TRUE(QDir().mkpath(cuenta.casa));
    DeLaCuenta(programa, cuenta);
    DeLaCuenta(cuenta.casa, cuenta);
    const QString salida = cuenta.casa + "/resultado.json";
    // Without this, a copy that died early would seem to have written the result of a previous
    // run.
    QFile::remove(salida);
    QStringList lista;
    for (const Respuesta &r : respuestas)
        lista << (std::holds_alternative<int>(r) ? QString::number(std::get<int>(r)) : std::get<QString>(r));
    const int codigo = correrComoCuenta(
        prueba, cuenta,
        {{"TRAMVALE_HOME", programa}, {kVariableSalida, salida}, {kVariableRespuestas, lista.join(',')}});
    EXPECT_EQ(codigo, 0) << "the copy's own test failed";
    const std::optional<Resultado> r = leerResultado(salida);
    EXPECT_TRUE(r.has_value()) << "the copy wrote no result";
    // With no result file this is an empty Resultado, whose missing code looks like a main window
    // that took input; only the failure recorded above tells them apart.
    return r.value_or(Resultado{});
}

}  // namespace testsupport
