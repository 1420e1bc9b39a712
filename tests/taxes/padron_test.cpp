#include "ImpuestosFixture.h"

#include "demo/DemoPadrones.h"
#include "platform/db/HeldWork.h"
#include "platform/dialogs/DialogService.h"
#include "taxes/clsRetencionIIBB.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

using namespace impuestostest;
using consultastest::Base;

namespace {

using platform::MsgAnswer::No;
using platform::MsgAnswer::Yes;

// A roll's rows as the tests compare them: district, CUIT, perception, withholding, regime, mark.
QStringList filas(platform::db::Connection &c, const char *distrito) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT CUIT, Porc_Percepcion, Porc_Retencion, Regimen, Convenio FROM "
                           "TablaRetencionIIBB_PciaBsAs WHERE Distrito = '%1' ORDER BY Id")
                .arg(QString::fromUtf8(distrito)),
            c);
    QStringList lista;
    for (; !rs.EOF_(); rs.moveNext())
        lista << rs.field(0).value().toString() + " " + platform::CCur(rs.field(1).value()).toString() + " " +
                     platform::CCur(rs.field(2).value()).toString() + " " + rs.field(3).value().toString() +
                     " " + rs.field(4).value().toString();
    return lista;
}

class Padron : public ImpuestosTest {
protected:
    QString escribir(const char *nombre, const QStringList &renglones, const char *fin = "\r\n") {
        const QString ruta = dir.file(QString::fromUtf8(nombre));
        QByteArray bytes;
        for (const QString &r : renglones) bytes += r.toLatin1() + fin;
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    const demo::FilaPadron uno{"20123456786", "C", "1,50", "0,75"};
    const demo::FilaPadron dos{"27111111112", "D", "3,00", "2,25"};
};

TEST_P(Padron, CityRollReplacesTheCityRowsOnly) {
    struct Caso {
        const char *nombre;
        int respuesta;
        const char *fin;
        QStringList esperadas;
    };
    const std::vector<Caso> casos = {
        {"marks kept", Yes, "\r\n", {"20123456786 1,5 0,75 C C", "27111111112 3 2,25 C D"}},
        {"marks replaced by D", No, "\n", {"20123456786 1,5 0,75 C D", "27111111112 3 2,25 C D"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        dialogos.answer(c.respuesta);
        QString ruta =
            escribir("padron.txt", {demo::renglonCABA(uno), "", demo::renglonCABA(dos), "   "}, c.fin);
        EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ruta));
        EXPECT_EQ(filas(*conexion, "CAPITAL"), c.esperadas);
        EXPECT_EQ(filas(*conexion, "PCIA.BS.AS").size(), 3) << "province rows untouched";
        EXPECT_EQ(dialogos.shown()[0].text,
                  "¿ Prefiere que el sistema MARQUE a los clientes que tienen CONVENIO MULTILATERAL\rpara "
                  "aplicarles "
                  "el 50% de la alicuota de RETENCION indicada en el Padron ?");
    }
    dialogos.answer(Yes);
    QString vacio = escribir("vacio.txt", {});
    EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(vacio));
    EXPECT_TRUE(filas(*conexion, "CAPITAL").isEmpty());
}

TEST_P(Padron, ABadLineUndoesTheWholeImportAndIsShownOnce) {
    const QStringList antes = filas(*conexion, "CAPITAL");
    demo::FilaPadron mala = dos;
    mala.percepcion = "x,yz";
    dialogos.answer(Yes);
    QString ruta =
        escribir("padron.txt", {demo::renglonCABA(uno), demo::renglonCABA(uno), demo::renglonCABA(mala)});
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ruta));
    EXPECT_EQ(filas(*conexion, "CAPITAL"), antes);
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[1].text,
              "No se importó el padrón. Renglón 3: la alícuota 'x,yz' no es un importe");
    dialogos.answer(Yes);
    QString falta = dir.file("no-existe.txt");
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(falta));
    EXPECT_TRUE(
        dialogos.shown().back().text.startsWith("No se importó el padrón: No se pudo abrir el archivo"));
    EXPECT_EQ(filas(*conexion, "CAPITAL"), antes);
}

TEST_P(Padron, ProvinceRollsAreToldApartByTheirNameAndReplaceTheirRegimeOnly) {
    ejecutar(
        {"INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, Porc_Retencion) VALUES "
         "('PCIA.BS.AS', '11111111111', 9, 9)"});
    struct Caso {
        const char *nombre;
        bool retenciones;
        QStringList esperadas;
    };
    const std::vector<Caso> casos = {
        {"PadronRGSper112026.txt",
         false,
         {"30712345671 0 3 O D", "20123456786 1,5 0 B C", "27111111112 3 0 B D"}},
        {"PadronRGSRet112026.TXT",
         true,
         {"20123456786 1,5 0 B C", "27111111112 3 0 B D", "20123456786 0 0,75 O C",
          "27111111112 0 2,25 O D"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        dialogos.answer(Yes);
        dialogos.answer(Yes);
        QString ruta = escribir(
            c.nombre, {demo::renglonARBA(uno, c.retenciones), demo::renglonARBA(dos, c.retenciones)});
        EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(ruta));
        EXPECT_EQ(filas(*conexion, "PCIA.BS.AS"), c.esperadas);
        EXPECT_EQ(dialogos.shown()[0].text,
                  QStringLiteral("Usted va a importar el padrón de %1 de ARBA del periodo 112026")
                      .arg(c.retenciones ? "RETENCIONES" : "PERCEPCIONES"));
        EXPECT_TRUE(dialogos.shown()[1].text.endsWith(c.retenciones ? "RETENCION indicada en el Padron ?"
                                                                    : "PERCEPCION indicada en el Padron ?"));
    }
    EXPECT_EQ(filas(*conexion, "CAPITAL").size(), 1) << "a province import never touches the city";

    const QStringList antes = filas(*conexion, "PCIA.BS.AS");
    dialogos.clear();
    QString otro = escribir("padron.txt", {demo::renglonARBA(uno, true)});
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(otro));
    EXPECT_EQ(dialogos.texts(), QStringList{"No se reconoce el archivo como Padrón ARBA"});
    dialogos.answer(No);
    QString declinado = escribir("PadronRGSRet112026.txt", {demo::renglonARBA(uno, true)});
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(declinado));
    EXPECT_EQ(filas(*conexion, "PCIA.BS.AS"), antes);
    EXPECT_EQ(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA_ContarRenglonesArchivo(declinado), 1);
}

// A roll of many statements is written with no window served while its transaction is open: an event
// waiting when the import begins runs only once the rows are committed.
TEST_P(Padron, ALargeRollServesNoEventWhileItsTransactionIsOpen) {
    QStringList renglones;
    for (int i = 0; i < 600; ++i) renglones << demo::renglonARBA(i % 2 ? uno : dos, true);
    QString ruta = escribir("PadronRGSRet112026.txt", renglones);
    bool servido = false, conTransaccion = false;
    QTimer::singleShot(0, [&] {
        servido = true;
        conTransaccion = platform::db::HeldWork::any();
    });
    dialogos.answer(Yes);
    dialogos.answer(Yes);
    EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(ruta));
    EXPECT_EQ(filas(*conexion, "PCIA.BS.AS").filter(QRegularExpression(" O [CD]$")).size(), 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(servido);
    EXPECT_FALSE(conTransaccion) << "an event was served inside the import's transaction";
}

INSTANTIATE_TEST_SUITE_P(Bases, Padron, ::testing::Values(Base::Jet, Base::MySql), consultastest::nombreBase);

}  // namespace
