#include "ReporteFixture.h"

#include "platform/dialogs/ScriptedDialogService.h"
#include "session/mMainTramvaleIni.h"
#include "support/XlsxReader.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace reportetest;
namespace MsgAnswer = platform::MsgAnswer;

namespace {

QByteArray leer(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Exportar : public ReporteTest {
protected:
    void autoguardado(const QString &carpeta) {
        mMainTramvale::EscribirIniLocal(QStringLiteral("CR10_Autoguardado"), QStringLiteral("S"));
        mMainTramvale::EscribirIniLocal(QStringLiteral("CR10_Autoguardado_Carpeta"),
                                        QStringLiteral("  ") + carpeta);
    }
};

TEST_F(Exportar, AutosaveWritesIntoTheFolderAndAsksBeforeReplacing) {
    CR10 &v = pedidoSinVisor();
    const QString carpeta = dir.file(QStringLiteral("Exportados"));
    QDir().mkpath(carpeta);
    autoguardado(carpeta);
    v.mnuExportarPDF->trigger();
    v.mnuExportarExcel97->trigger();
    const QString pdf = QDir(carpeta).filePath(QStringLiteral("RetenIIBB.pdf"));
    EXPECT_TRUE(textoPdf(pdf).contains(QStringLiteral("Constancia de Retención")));
    EXPECT_TRUE(
        testsupport::XlsxReader(QDir(carpeta).filePath(QStringLiteral("RetenIIBB.xlsx"))).isValidZip());
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();

    QFile marca(pdf);
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marca.write("anterior");
    marca.close();
    dialogos.answer(MsgAnswer::No);
    v.mnuExportarPDF->trigger();
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "El archivo ya existe. ¿Desea sobrescribirlo?");
    EXPECT_EQ(dialogos.shown()[0].style, 36);
    EXPECT_EQ(leer(pdf), "anterior");
    dialogos.answer(MsgAnswer::Yes);
    v.mnuExportarPDF->trigger();
    EXPECT_TRUE(leer(pdf).startsWith("%PDF"));
}

TEST_F(Exportar, ALowerCaseSOrAnEmptyFolderOpensTheDialogAndCancelExportsNothing) {
    CR10 &v = pedidoSinVisor();
    for (const char *valor : {"s", "S"}) {
        mMainTramvale::EscribirIniLocal(QStringLiteral("CR10_Autoguardado"), QLatin1String(valor));
        for (QAction *entrada : {v.mnuExportarExcel, v.mnuExportarExcel97, v.mnuExportarWord,
                                 v.mnuExportarPDF, v.mnuExportarTXT}) {
            dialogos.clear();
            dialogos.answerText(QString());
            entrada->trigger();
            ASSERT_EQ(dialogos.shown().size(), 1u) << entrada->objectName().toStdString();
            EXPECT_EQ(dialogos.shown()[0].kind, "save");
            EXPECT_EQ(dialogos.shown()[0].text, "Seleccione la carpeta donde guardarlo");
        }
    }
    const QStringList exportados{"*.xls", "*.xlsx", "*.odt", "*.pdf", "*.txt"};
    EXPECT_TRUE(QDir(programa.path()).entryList(exportados).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(exportados).isEmpty());
}

TEST_F(Exportar, TheChosenNameKeepsItsCaseAndGetsItsExtension) {
    CR10 &v = pedidoSinVisor();
    QDir().mkpath(dir.file(QStringLiteral("Datos")));
    const struct {
        QAction *entrada;
        const char *respuesta, *archivo;
    } casos[] = {
        {v.mnuExportarTXT, "Datos/Informe", "Datos/Informe.txt"},
        {v.mnuExportarWord, "Datos/Carta.ODT", "Datos/Carta.ODT"},
        {v.mnuExportarExcel, "Datos/Hoja", "Datos/Hoja.xls"},
    };
    for (const auto &c : casos) {
        dialogos.answerText(dir.file(QLatin1String(c.respuesta)));
        c.entrada->trigger();
        EXPECT_TRUE(QFile::exists(dir.file(QLatin1String(c.archivo)))) << c.archivo;
    }
    const QByteArray txt = leer(dir.file(QStringLiteral("Datos/Informe.txt")));
    const QByteArray xls = leer(dir.file(QStringLiteral("Datos/Hoja.xls")));
    EXPECT_TRUE(txt.contains("\"Ferretería Don Julio\"")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("\"\"")) << "the empty Error formula";
    EXPECT_FALSE(xls.contains("\"\"")) << "..a Excel takes out the paired quotes";
    EXPECT_TRUE(xls.contains("\"Ferretería Don Julio\""));
    EXPECT_TRUE(testsupport::XlsxReader(dir.file(QStringLiteral("Datos/Carta.ODT"))).isValidZip());
}

TEST_F(Exportar, ASlashInTheFileNameBecomesADot) {
    CR10 &v = pedidoSinVisor();
    QString destino = dir.path() + QStringLiteral("\\Ventas 2024/05.pdf");
    v.Exportar(31, QString(), destino, QString());
    EXPECT_EQ(destino, dir.path() + QStringLiteral("\\Ventas 2024.05.pdf"));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Ventas 2024.05.pdf"))));
}

TEST_F(Exportar, AFailedExportSaysSoOnceAndKeepsTheEarlierFile) {
    CR10 &v = CR10::Instancia();
    const QString destino = dir.file(QStringLiteral("x.pdf"));
    QString ruta = destino;
    v.Exportar(31, QString(), ruta, QString());
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].title, "Error al exportar informe");
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    EXPECT_EQ(v.LastErrorNumber(), 0) << "the caller does not see it";
    EXPECT_FALSE(QFile::exists(destino));
}

class Correo : public ReporteTest {
protected:
    struct Enviado {
        QString para, asunto, cuerpo, adjuntos;
    };
    void SetUp() override {
        ReporteTest::SetUp();
        EnvioCorreo::Instalar([this](const QString &para, const QString &asunto, const QString &cuerpo,
                                     const QString &adjuntos) {
            enviados.push_back({para, asunto, cuerpo, adjuntos});
            return envioCorrecto;
        });
    }
    std::vector<Enviado> enviados;
    bool envioCorrecto = true;
};

TEST_F(Correo, ThePdfIsExportedIntoExportRptAndAttached) {
    CR10 &v = pedidoSinVisor();
    v.setMailxDefaulr(QStringLiteral("proveedor@ejemplo.com.ar"));
    QString paraAlAbrir;
    MostrarCorreo() = [&](frmEnviarCorreo &correo) {
        paraAlAbrir = correo.TxtPara->text();
        correo.TxtAsunto->setText(QStringLiteral("Constancia 1542"));
        correo.cmdEnviar->click();
    };
    v.mnuMailPDF->trigger();
    const QString adjunto = QDir(programa.path()).filePath(QStringLiteral("ExportRPT/RetenIIBB.pdf"));
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(paraAlAbrir, "proveedor@ejemplo.com.ar");
    EXPECT_EQ(enviados[0].para, "proveedor@ejemplo.com.ar");
    EXPECT_EQ(enviados[0].asunto, "Constancia 1542");
    EXPECT_EQ(enviados[0].cuerpo, "\r\n\r\n" + kFirmaCorreo);
    EXPECT_EQ(enviados[0].adjuntos, adjunto);
    EXPECT_TRUE(textoPdf(adjunto).contains(QStringLiteral("Ferretería Don Julio")));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "El correo se envio con exito");
    EXPECT_EQ(dialogos.shown()[0].style, 64);

    // A second mail of the same format replaces the file without a question.
    dialogos.clear();
    v.mnuMailPDF->trigger();
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(enviados.size(), 2u);
}

TEST_F(Correo, AnEmptySubjectAsksFirstAndAFailedSendKeepsTheWindow) {
    CR10 &v = pedidoSinVisor();
    int resultado = -1;
    MostrarCorreo() = [&](frmEnviarCorreo &correo) {
        correo.cmdEnviar->click();  // "No": back to the window
        EXPECT_TRUE(enviados.empty());
        envioCorrecto = false;
        correo.cmdEnviar->click();  // "Sí", then the send fails
        resultado = correo.result();
        envioCorrecto = true;
        correo.cmdEnviar->click();
    };
    dialogos.answer(MsgAnswer::No);
    dialogos.answer(MsgAnswer::Yes);
    dialogos.answer(MsgAnswer::Yes);
    v.mnuMailTXT->trigger();
    EXPECT_EQ(dialogos.pendingAnswers(), 0u);
    EXPECT_EQ(resultado, 0) << "the window stays open";
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(enviados[1].asunto, "");
    EXPECT_TRUE(enviados[1].adjuntos.endsWith(QLatin1String("ExportRPT/RetenIIBB.txt")));
    const QStringList textos = dialogos.texts();
    ASSERT_EQ(textos.size(), 5);
    EXPECT_EQ(textos[0], "No ingreso un asunto. ¿Envia el correo sin asunto?");
    EXPECT_EQ(dialogos.shown()[0].style, 36);
    EXPECT_EQ(textos[2], "Se produjo un error al intentar enviar el correo");
    EXPECT_EQ(dialogos.shown()[2].style, 48);
    EXPECT_EQ(textos[4], "El correo se envio con exito");
}

}  // namespace
