/*
 * Exports reports from the shared CR10 instance, through its menu entries or by calling Exportar,
 * and mails them, checking the files, messages and mails that come out. A report is normally
 * opened first, with pedidoSinVisor or lista; settings, dialog answers and callbacks have to be
 * set before the export starts, because the work is done inside that call. Full-disk cases run the
 * write in a child process that hands back its messages as text, while the parent checks the
 * files. The mail tests install a sender that records, and act as the user through MostrarCorreo.
 */
#include "ReporteFixture.h"

#include "platform/db/SqlQuote.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "session/mMainTramvaleIni.h"
#include "support/CamposCitados.h"
#include "support/DiscoLleno.h"
#include "support/XlsxReader.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace reportetest;
namespace MsgAnswer = platform::MsgAnswer;

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here.
QByteArray leer(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function, and its failure leaves only this helper; the calling test
// runs on.
void escribir(const QString &ruta, const QByteArray &contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

const QString kDiscoLleno =
    QStringLiteral(": el archivo supera el tamaño máximo que el sistema deja escribir.");

class Exportar : public ReporteTest {
protected:
    void autoguardado(const QString &carpeta) {
        mMainTramvale::EscribirIniLocal(QStringLiteral("CR10_Autoguardado"), QStringLiteral("S"));
        // The blanks in front of the folder have to be trimmed by the program, or the files would
        // not land in carpeta.
        mMainTramvale::EscribirIniLocal(QStringLiteral("CR10_Autoguardado_Carpeta"),
                                        QStringLiteral("  ") + carpeta);
    }

    // A report of one text per line over its own table: each row exports as the text in quotes
    // and CR LF.
    CR10 &lista(const QStringList &textos) {
        const QString base = dir.file(QStringLiteral("Lista.mdb"));
        // A test may call this more than once, and the table can only be created in a fresh
        // database.
        QFile::remove(base);
        platform::db::Connection c;
        schema::createJetDatabase(c, base);
        c.execute(QStringLiteral("CREATE TABLE Informe (Nombre MEMO)"));
        for (const QString &t : textos)
            c.execute(QStringLiteral("INSERT INTO Informe (Nombre) VALUES (") +
                      platform::db::SqlQuote::text(t) + QLatin1Char(')'));
        escribir(programa.file(QStringLiteral("Lista.Rpt")),
                 R"({"titulo": "Lista", "tabla": "Informe", "campos": ["Nombre"],
                     "secciones": [{"nombre": "DetailSection1", "alto": 300, "objetos": [
                       {"tipo": "campo", "valor": "Informe.Nombre", "titulo": "Nombre"}]}]})");
        CR10 &v = CR10::Instancia();
        // The instance is shared, so formulas of a report opened earlier would otherwise stay set
        // for this one.
        for (QString &f : v.Formulas) f.clear();
        v.WindowTitle = QStringLiteral("Lista");
        v.DataFiles[0] = base;
        v.ReportFileName = platform::Paths::programFolder() + QStringLiteral("\\Lista.Rpt");
        v.NoMostrarPreview = true;
        v.PrintReport();
        return v;
    }

    // Lines of texts that export to exactly `bytes` bytes.
    static QStringList textosDe(int bytes) {
        QStringList textos;
        // A text costs its length plus 4 bytes for the quotes and CR LF, so 98 letters make 102.
        // The loop leaves a rest of at most 204 for the last text: 30720 bytes give 300 texts of
        // 98 and one of 116, since 300 * 102 + 120 = 30720, and 100 bytes give a single text of
        // 96. Below 4 bytes the last length would be negative.
        for (; bytes > 204; bytes -= 102) textos << QString(98, QLatin1Char('a'));
        return textos << QString(bytes - 4, QLatin1Char('b'));
    }

    // Every message shown, with its title and style, as a child process tells it back.
    QString mostrados() const {
        QStringList l;
        for (const auto &m : dialogos.shown())
            l << m.title + QLatin1Char('|') + QString::number(m.style) + QLatin1Char('|') + m.text;
        return l.join(QLatin1Char('\n'));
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

    // The marker tells a kept file from a replaced one: after No it is still there, after Yes the
    // file starts with %PDF. It has to be closed before the export, so that its buffered bytes are
    // written out.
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
    // Neither value turns autosave on here: lower case s does not count as S, and with S the
    // folder has not been set. All five entries then open the save dialog, and an empty answer
    // stands for Cancel.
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
    // The extension is added only when the name lacks it, compared without regard to case: Informe
    // becomes Informe.txt, while Carta.ODT stays as typed and gets no second .odt.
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
    // Exportar takes the path by reference and writes the changed name back. Only the slash after
    // the last backslash is replaced; those inside dir.path() separate folders and stay.
    QString destino = dir.path() + QStringLiteral("\\Ventas 2024/05.pdf");
    v.Exportar(31, QString(), destino, QString());
    EXPECT_EQ(destino, dir.path() + QStringLiteral("\\Ventas 2024.05.pdf"));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Ventas 2024.05.pdf"))));
}

TEST_F(Exportar, AFailedExportSaysSoOnceAndKeepsTheEarlierFile) {
    const QString destino = dir.file(QStringLiteral("x.pdf"));
    struct Caso {
        const char *nombre;
        bool abierto;  // a report is open in the window
        QString mensaje;
    };
    // No report may be open for the first case, and pedidoSinVisor opens one in the shared
    // instance, so the case without a report comes first.
    const Caso casos[] = {
        {"no report open", false, QStringLiteral("No hay un informe abierto para exportar")},
        {"a full disk", true, QStringLiteral("No se pudo escribir el archivo ") + destino + kDiscoLleno},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribir(destino, "anterior");
        CR10 &v = c.abierto ? pedidoSinVisor() : CR10::Instancia();
        dialogos.clear();
        // What the child changes in memory does not reach the parent, so the messages and
        // LastErrorNumber travel back in the returned text. The file on disk is shared and can be
        // read afterwards.
        const auto dicho = testsupport::EnDiscoLleno(64, [&] {
            QString ruta = destino;
            v.Exportar(31, QString(), ruta, QString());
            return mostrados() + QStringLiteral("\nerror %1").arg(v.LastErrorNumber());
        });
        ASSERT_TRUE(dicho.has_value()) << "the child process failed";
        EXPECT_EQ(*dicho, "Error al exportar informe|48|" + c.mensaje + "\nerror 0")
            << "one message; the caller does not see the failure";
        EXPECT_EQ(leer(destino), "anterior");
        EXPECT_EQ(testsupport::ArchivosDe(dir.path()).filter(QStringLiteral(".tmp")), QStringList());
    }
}

// A disk that fills while the settings or an export are written: contents below and above the
// 16 KB that a write buffer holds back until it is closed.
TEST_F(Exportar, OnAFullDiskTheSettingsAndAnExportKeepTheEarlierFileAndSayWhy) {
    const QString ini = programa.file(QStringLiteral("VornLocal.ini"));
    const QString txt = dir.file(QStringLiteral("lista.txt"));
    struct Caso {
        const char *nombre;
        int bytes;
        bool exportacion;
    };
    for (const Caso &c : {Caso{"settings, 100 bytes", 100, false}, Caso{"settings, 30 KB", 30 * 1024, false},
                          Caso{"export, 100 bytes", 100, true}, Caso{"export, 30 KB", 30 * 1024, true}}) {
        SCOPED_TRACE(c.nombre);
        const QString archivo = c.exportacion ? txt : ini;
        // The earlier file, and the write that would leave exactly c.bytes in it.
        std::function<void()> escritura;
        if (c.exportacion) {
            escribir(txt, "\"anterior\"\r\n");
            CR10 &v = lista(textosDe(c.bytes));
            // v names the one CR10 instance, so holding it by reference is still valid after this
            // block. ruta is a fresh copy for each run because Exportar may change it.
            escritura = [&v, txt] {
                QString ruta = txt;
                v.Exportar(9, QString(), ruta, QString());
            };
        } else {
            const QByteArray cabeza = "[Opciones]\r\nAnterior=";
            // The new setting adds Nueva=1 and CR LF, 9 bytes, and this line ends with 2 more. For
            // 100 bytes the head takes 21 and the filler 68, so the file has 91 bytes now and
            // exactly 100 after the write.
            escribir(ini, cabeza + QByteArray(c.bytes - cabeza.size() - 2 - 9, 'a') + "\r\n");
            escritura = [] { mMainTramvale::EscribirIniLocal(QStringLiteral("Nueva"), QStringLiteral("1")); };
        }
        const QByteArray antes = leer(archivo);
        dialogos.clear();
        // The write is tried first in the child, with too little room even for the 100-byte cases,
        // and later in the parent, whose memory still holds the state from before.
        const auto dicho = testsupport::EnDiscoLleno(64, [&] {
            escritura();
            return mostrados();
        });
        ASSERT_TRUE(dicho.has_value()) << "the child process failed";
        const QString titulo = c.exportacion ? QStringLiteral("Error al exportar informe") : QString();
        // Only the export sets a title, so the message about the settings begins with the bar.
        EXPECT_EQ(*dicho, titulo + "|48|No se pudo escribir el archivo " + archivo + kDiscoLleno);
        EXPECT_EQ(leer(archivo), antes);
        EXPECT_EQ(testsupport::ArchivosDe(QFileInfo(archivo).absolutePath()).filter(QStringLiteral(".tmp")),
                  QStringList());
        // With room on the disk the same write goes through, at the size the case names.
        escritura();
        EXPECT_EQ(leer(archivo).size(), c.bytes);
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    }
}

TEST_F(Exportar, QuotesTabsAndLineBreaksInsideValuesComeBackWhole) {
    const QStringList valores{QStringLiteral("Pinturas \"El Sol\""), QStringLiteral("Casa \"X\""),
                              QStringLiteral("Columna\tpartida"), QStringLiteral("Línea 1\r\nLínea 2"),
                              QString()};
    CR10 &v = lista(valores);
    for (QAction *entrada : {v.mnuExportarTXT, v.mnuExportarExcel}) {
        SCOPED_TRACE(entrada->text().toStdString());
        const QString ruta =
            dir.file(QStringLiteral("hostiles.") + (entrada == v.mnuExportarTXT ? "txt" : "xls"));
        dialogos.answerText(ruta);
        entrada->trigger();
        const QString texto = QString::fromUtf8(leer(ruta));
        QStringList leidos;
        // Rejoining with a visible mark exposes a value split at its own tab, since Columna and
        // partida would come back with the mark between them and not match.
        for (const QStringList &registro : testsupport::LeerCamposCitados(texto, QLatin1Char('\t')))
            leidos << registro.join(QStringLiteral("<tab>"));
        EXPECT_EQ(leidos, valores) << texto.toStdString();
        // "..a Excel" leaves the empty text an empty field; the text export keeps its quotes.
        EXPECT_EQ(texto.endsWith(QStringLiteral("\r\n\"\"\r\n")), entrada == v.mnuExportarTXT);
    }
    for (const auto &m : dialogos.shown()) EXPECT_EQ(m.kind, "save") << m.text.toStdString();
}

class Correo : public ReporteTest {
protected:
    struct Enviado {
        QString para, asunto, cuerpo, adjuntos;
    };
    void SetUp() override {
        ReporteTest::SetUp();
        // The sender reads envioCorrecto at the moment of each send, so a test can switch between
        // success and failure while the mail window is open. A message is recorded before the
        // result is returned, so failed sends count in enviados too.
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
    // Takes the place of the user: it gets the mail window already filled in, so the address is
    // read before anything is typed. It stays installed and also handles the second mail below.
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

// The export keeps the file an earlier mail left in ExportRPT: the mail window must not offer it as
// this report.
TEST_F(Correo, AFailedExportOpensNoMailWithTheEarlierFile) {
    CR10 &v = pedidoSinVisor();
    const QString adjunto = QDir(programa.path()).filePath(QStringLiteral("ExportRPT/RetenIIBB.pdf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(adjunto).absolutePath()));
    escribir(adjunto, "anterior");
    dialogos.clear();
    const auto dicho = testsupport::EnDiscoLleno(64, [&] {
        // This flag lives in the child, so an opened window has to be reported by adding a line to
        // the returned text. The comparison below, with the write error alone, would then fail.
        bool abierta = false;
        MostrarCorreo() = [&](frmEnviarCorreo &) { abierta = true; };
        v.mnuMailPDF->trigger();
        return dialogos.texts().join(QLatin1Char('\n')) + (abierta ? "\nventana de correo" : "");
    });
    ASSERT_TRUE(dicho.has_value()) << "the child process failed";
    EXPECT_EQ(*dicho, "No se pudo escribir el archivo " + adjunto + kDiscoLleno);
    EXPECT_EQ(leer(adjunto), "anterior");
}

TEST_F(Correo, AnEmptySubjectAsksFirstAndAFailedSendKeepsTheWindow) {
    CR10 &v = pedidoSinVisor();
    int resultado = -1;
    // Three clicks use the three answers queued below and produce five messages: question (No),
    // question (Yes), send error, question (Yes), success. The No sends nothing, so only the last
    // two clicks reach the sender.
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
    // The failed attempt and the repeated one are both recorded, so entry 1 is the mail that went
    // out.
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
