/*
 * Drives the dialog services in three forms: one that replies from a script, one that opens real
 * Qt windows, and one that writes lines to a stream. A modal Qt call blocks in its own event loop,
 * so those tests start a timer first and let it find, inspect and close the dialog from inside the
 * call. Scripted tests build their service and then ask through Dialogs(), while the Qt and
 * console services are called directly. Clock, ErrorState and the monotonic clock are shared by
 * the whole process, so tests that set them put them back.
 */
#include "platform/dialogs/ConsoleDialogService.h"
#include "platform/dialogs/DialogoImprimir.h"
#include "platform/dialogs/QtDialogService.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/dialogs/SpanishQtTexts.h"
#include "platform/dialogs/VentanaVistaPrevia.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/ProgramEnd.h"
#include "platform/runtime/RelojMonotono.h"
#include "support/Captura.h"
#include "support/ServidorCupsPrueba.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <functional>

using namespace platform;

TEST(ScriptedDialogs, AnswersQuestionsFromTheScriptAndRecordsWhatWasShown) {
    // Building the service is enough to place it behind Dialogs(): the test asks there and reads
    // the record from this object.
    ScriptedDialogService dialogs;
    dialogs.answer(MsgAnswer::Retry);
    // A plain message returns Ok without using up the queued Retry, which is left for the question
    // that follows.
    EXPECT_EQ(Dialogs().messageBox("Informe", MsgStyle::Information, "T"), MsgAnswer::Ok);
    EXPECT_EQ(Dialogs().messageBox("¿Reintentar?", MsgStyle::RetryCancel + MsgStyle::Critical, "Error"),
              MsgAnswer::Retry);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text, "¿Reintentar?");
    // 21 is the sum of RetryCancel and Critical passed above: the style is recorded whole, buttons
    // and icon together.
    EXPECT_EQ(dialogs.shown()[1].style, 21);
    EXPECT_EQ(dialogs.shown()[1].title, "Error");
}

TEST(ScriptedDialogs, AnUnscriptedQuestionThrowsInsteadOfWaiting) {
    ScriptedDialogService dialogs;
    // Throwing makes a forgotten answer fail the test at once, where a wait would hang the run.
    EXPECT_THROW(Dialogs().messageBox("¿Seguro?", MsgStyle::YesNo, ""), std::logic_error);
    EXPECT_THROW(Dialogs().browseFolder("Carpeta", ""), std::logic_error);
    // A queued nullopt is an answer in its own right, the user cancelling, so the call returns
    // empty instead of throwing.
    dialogs.answerInput(std::nullopt);
    EXPECT_FALSE(Dialogs().inputText("Valor", "", "").has_value());
}

TEST(ProgramEnd, TestFormThrowsWithTheCode) {
    try {
        ProgramEnd::end(3);
        // Without this line a call that came back would pass the test, because the catch block
        // would simply be skipped.
        FAIL() << "end returned";
    } catch (const ProgramEnded &e) {
        EXPECT_EQ(e.code(), 3);
    }
}

TEST(ErrorState, RecordsAndClearsTheLastFailure) {
    // The state is static and outlives a test, so it is emptied before the first check.
    ErrorState::clear();
    EXPECT_FALSE(ErrorState::isSet());
    ErrorState::set(VbError(-2147467259, "duplicada"));
    EXPECT_EQ(ErrorState::number(), -2147467259);
    EXPECT_EQ(ErrorState::description(), "duplicada");
    ErrorState::clear();
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_TRUE(ErrorState::description().isEmpty());
}

TEST(Clock, CanBeFixedAndReset) {
    const QDateTime fixed(QDate(2024, 2, 29), QTime(10, 30));
    Clock::setFixed(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
    // The fixed time belongs to the process, so it is undone here or later tests would run on it.
    // The fixed day is past, which is why today can no longer equal it.
    Clock::reset();
    EXPECT_NE(Clock::today(), QDate(2024, 2, 29));
}

// Each question of the program opens above the wait window, which stays on top of every window.
TEST(QtDialogs, EveryQuestionOpensAboveTheWaitWindow) {
    QtDialogService qt;
    // Each call blocks until its dialog is closed, so it is wrapped in a function and run only
    // after the timer that closes it has started.
    const std::pair<const char *, std::function<void()>> preguntas[] = {
        {"messageBox", [&] { qt.messageBox("¿Seguro?", MsgStyle::YesNo + MsgStyle::Question, ""); }},
        {"browseFolder", [&] { qt.browseFolder("Seleccione un Directorio", ""); }},
        {"openFile", [&] { qt.openFile("Abrir", "*.txt", ""); }},
        {"saveFile", [&] { qt.saveFile("Guardar", "*.txt", ""); }},
        {"inputText", [&] { qt.inputText("Valor", "", ""); }},
        {"chooseColor", [&] { qt.chooseColor(Qt::red, "Seleccionar color"); }},
    };
    for (const auto &[nombre, preguntar] : preguntas) {
        bool encima = false, vista = false;
        // Answers the question as a user would, once it is up.
        QTimer responder;
        QObject::connect(&responder, &QTimer::timeout, [&] {
            // The timer fires inside the event loop of the modal call. A tick that comes before
            // the dialog is up finds no modal widget and leaves the work to the next one.
            auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialogo) return;
            vista = true;
            // Read before reject, which ends the modal call and lets the dialog go.
            encima = dialogo->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            dialogo->reject();
        });
        responder.start(5);
        preguntar();
        // Tells a question that never opened a dialog from one that opened it without the flag;
        // with `encima` alone both would look the same.
        EXPECT_TRUE(vista) << nombre;
        EXPECT_TRUE(encima) << nombre;
    }
}

namespace {

// Runs `preguntar` and, once its dialog is up, hands the dialog to `mirar` and closes it.
void alAbrirse(const std::function<void()> &preguntar, const std::function<void(QDialog &)> &mirar) {
    bool vista = false;
    QTimer responder;
    QObject::connect(&responder, &QTimer::timeout, [&] {
        auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Only the first tick that finds a dialog acts, so `mirar` runs once. `preguntar` must
        // therefore open a single dialog: a second one would have nobody to close it.
        if (!dialogo || vista) return;
        vista = true;
        mirar(*dialogo);
        // An ASSERT that fails in `mirar` returns from `mirar` alone, so this still runs and the
        // blocked question comes back.
        dialogo->reject();
    });
    responder.start(5);
    preguntar();
    EXPECT_TRUE(vista);
}

}  // namespace

TEST(QtDialogs, TheColourDialogCarriesItsTitleAndThePrintDialogOffersTheProposedFile) {
    QtDialogService qt;
    // QColor() is an invalid colour, so this also covers a dialog opened with no starting colour.
    alAbrirse([&] { qt.chooseColor(QColor(), "Seleccionar color"); },
              [](QDialog &d) { EXPECT_EQ(d.windowTitle(), "Seleccionar color"); });
    PrintRequest pedido;
    pedido.proposedFile = QStringLiteral("/srv/comprobantes/FV-A-0001-00000123-E1-S2.pdf");
    alAbrirse([&] { qt.choosePrinter(pedido); },
              [&](QDialog &d) {
                  // findChild goes by object name, so the line edit has to keep the name "archivo"
                  // for this test to reach it.
                  auto *archivo = d.findChild<QLineEdit *>(QStringLiteral("archivo"));
                  ASSERT_NE(archivo, nullptr);
                  EXPECT_EQ(archivo->text(), pedido.proposedFile);
              });
}

// The preview only draws pages: with the print server silent it opens, having asked the server
// nothing, which it would wait on.
TEST(QtDialogs, ThePreviewOpensWithThePrintServerSilent) {
    testsupport::ServidorCaido servidor(testsupport::ServidorCaido::Modo::Mudo);
    bool pintada = false;
    const auto pagina = [&pintada](QPagedPaintDevice &dispositivo) {
        QPainter p(&dispositivo);
        p.drawText(QPointF(200, 400), QStringLiteral("FACTURA A 0001-00000123"));
        pintada = true;
    };
    VentanaVistaPrevia v(QStringLiteral("Vista Previa"), pagina, QRect(0, 0, 1024, 768));
    v.show();
    // Runs the events that show queued, so that a page drawn on a paint event is already drawn
    // when the flag is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pintada);
    // Counting connections is stricter than timing the opening: even one quick request to the
    // server would fail here.
    EXPECT_EQ(servidor.conexiones(), 0);
}

// At 1,024 x 768 the preview fits the work area with all its buttons; on a large screen it keeps
// its usual size. With TRAMVALE_CAPTURAS naming a folder the window is left there as a picture.
TEST(QtDialogs, ThePreviewFitsTheScreensWorkAreaWithEveryButtonOnIt) {
    const auto pagina = [](QPagedPaintDevice &dispositivo) {
        QPainter p(&dispositivo);
        p.drawText(QPointF(200, 400), QStringLiteral("FACTURA A 0001-00000123"));
    };
    // `tamano` is the size inside the frame. An area 768 high leaves 768 less the title bar and
    // the lower border, while 1,200 leaves room for the usual 900 x 1,000. The second area starts
    // 24 pixels down with 744 left, so the window has to follow the area's position as well as its
    // height.
    const struct {
        QRect area;
        QSize tamano;
    } casos[] = {
        {QRect(0, 0, 1024, 768),
         QSize(900, 768 - VentanaVistaPrevia::kBarraTitulo - VentanaVistaPrevia::kBorde)},
        {QRect(0, 24, 1024, 744),
         QSize(900, 744 - VentanaVistaPrevia::kBarraTitulo - VentanaVistaPrevia::kBorde)},
        {QRect(0, 0, 1920, 1200), QSize(900, 1000)},
    };
    for (const auto &c : casos) {
        VentanaVistaPrevia v(QStringLiteral("Vista Previa"), pagina, c.area);
        v.show();
        v.setGeometry(VentanaVistaPrevia::Geometria(c.area));  // the small offscreen screen moved it
        QCoreApplication::processEvents();
        EXPECT_EQ(v.size(), c.tamano);
        // geometry() leaves the frame out, so the frame is added by hand: the title bar above, the
        // border on the other three sides.
        const QRect marco =
            v.geometry().adjusted(-VentanaVistaPrevia::kBorde, -VentanaVistaPrevia::kBarraTitulo,
                                  VentanaVistaPrevia::kBorde, VentanaVistaPrevia::kBorde);
        EXPECT_TRUE(c.area.contains(marco)) << marco.y() << " " << marco.height();
        for (QPushButton *b : {v.imprimir, v.cerrar, v.acercar, v.alejar}) {
            // mapTo gives the button's place within the window; adding the window's corner turns
            // it into a screen position that can be compared with the area.
            const QRect enPantalla(v.geometry().topLeft() + b->mapTo(&v, QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
            EXPECT_TRUE(c.area.contains(enPantalla)) << b->text().toStdString() << " at " << enPantalla.y();
        }
        // Only the first case has this size, so a single picture is written.
        if (c.area.size() == QSize(1024, 768)) {
            const QString carpeta = qEnvironmentVariable("TRAMVALE_CAPTURAS");
            if (!carpeta.isEmpty()) v.grab().save(carpeta + QStringLiteral("/VistaPrevia.png"));
        }
    }
}

// Cancelling the print dialog of a preview goes back to the preview, which "Cerrar" then closes.
// The preview stays on screen, its buttons resting, while its print runs (a silent print server
// holds the print before its dialog shows).
TEST(QtDialogs, CancellingThePreviewsPrintDialogGoesBackToThePreview) {
    QtDialogService qt;
    QStringList vistos;
    QTimer responder;
    QObject::connect(&responder, &QTimer::timeout, [&] {
        auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A modal dialog that is not on screen yet is left for a later tick, so nothing is
        // recorded or answered before a user could see it.
        if (!dialogo || !dialogo->isVisible()) return;
        // Whatever opens over the preview is cancelled, here the print dialog; the preview itself
        // goes on to the button clicks below.
        if (dialogo->objectName() != QLatin1String("VistaPrevia")) {
            vistos << dialogo->objectName();
            dialogo->reject();
            return;
        }
        vistos << dialogo->objectName();
        // The name has just been added, so the count is 1 the first time the preview is seen,
        // which clicks "imprimir", and 2 the second time, which clicks "cerrar" and ends the run.
        const QString boton = vistos.count(dialogo->objectName()) == 1 ? "imprimir" : "cerrar";
        // Clicked from the event loop, as the user clicks: the print runs inside the preview, and
        // this timer must be free to answer its dialog.
        QMetaObject::invokeMethod(dialogo->findChild<QPushButton *>(boton), &QPushButton::click,
                                  Qt::QueuedConnection);
    });
    responder.start(5);
    // Blocks until the preview is closed. The first function draws the page; the second runs when
    // "imprimir" is clicked and its result says whether anything was printed.
    const bool impreso = qt.printPreview(
        QStringLiteral("Constancia de Retención"), QString(),
        [](QPagedPaintDevice &dispositivo) {
            QPainter p(&dispositivo);
            p.drawText(QPointF(200, 400), QStringLiteral("Constancia"));
        },
        [&] {
            // The preview is created inside printPreview and is not in reach here, so it is looked
            // up by object name among the top-level windows.
            QWidget *vista = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("VistaPrevia")) vista = w;
            EXPECT_TRUE(vista && vista->isVisible()) << "the preview stays while its print runs";
            if (vista) {
                // Resting buttons keep a second print, or a close, from starting inside the one
                // that is running.
                EXPECT_FALSE(vista->findChild<QPushButton *>("imprimir")->isEnabled());
                EXPECT_FALSE(vista->findChild<QPushButton *>("cerrar")->isEnabled());
                // Nor Esc nor the close box take it away meanwhile.
                static_cast<QDialog *>(vista)->reject();
                vista->close();
                EXPECT_TRUE(vista->isVisible()) << "closed while its print ran";
                const QString carpeta = qEnvironmentVariable("TRAMVALE_CAPTURAS");
                if (!carpeta.isEmpty())
                    vista->grab().save(carpeta + QStringLiteral("/VistaPreviaImprimiendo.png"));
            }
            // Opens the dialog that the timer rejects. No choice becomes false, the answer for
            // "not printed".
            return qt.choosePrinter({}).has_value();
        });
    EXPECT_FALSE(impreso);
    // The second "VistaPrevia" is the proof: had the cancel closed the preview too, the list would
    // stop at the print dialog.
    EXPECT_EQ(vistos, (QStringList{"VistaPrevia", "DialogoImprimir", "VistaPrevia"}))
        << vistos.join(' ').toStdString();
}

// The print dialog offers the printers it was given, the one named first when listed (else none,
// and nothing prints until the user chooses; never the file), and answers with what the user set: a
// printer or a file, the copies, a range of pages.
TEST(QtDialogs, ThePrintDialogAnswersWithThePrinterOrFileTheCopiesAndThePages) {
    PrintRequest pedido;
    pedido.title = QStringLiteral("Informe");
    pedido.printers =
        QStringList{QStringLiteral("Oficina"), QStringLiteral("Deposito"), QStringLiteral("PDF")};
    pedido.proposedFile = QStringLiteral("/srv/comprobantes/FV-A-0001-00000123-E1-S2.pdf");
    pedido.pages = 3;
    // `usuario` works the dialog's own widgets as a user would, and `puedeImprimir` is the state
    // expected of the print button afterwards.
    const struct {
        const char *nombre;
        const char *ofrecida;
        std::function<void(DialogoImprimir &)> usuario;
        // The values are printer, copies, first page, last page and file. Pages 0 and 0 are
        // expected while no range is ticked, and printer and file are never both filled.
        PrintChoice esperada;
        bool puedeImprimir;
    } casos[] = {
        {"the offered printer", "Deposito", [](DialogoImprimir &) {}, {"Deposito", 1, 0, 0, {}}, true},
        {"another printer, 2 copies, pages 2 to 3",
         "Deposito",
         [](DialogoImprimir &d) {
             // Entries follow the order of pedido.printers, so 0 is "Oficina", 1 is "Deposito" and
             // 3 is the file entry placed after them.
             d.impresora->setCurrentIndex(0);
             d.copias->setValue(2);
             d.rango->setChecked(true);
             // The range is entered backwards, from 3 to 2, and has to come out as pages 2 to 3.
             d.desde->setValue(3);
             d.hasta->setValue(2);
         },
         {"Oficina", 2, 2, 3, {}},
         true},
        {"a printer the listing lacks offers none", "Caida", [](DialogoImprimir &) {}, {}, false},
        {"nothing offered offers none", "", [](DialogoImprimir &) {}, {}, false},
        {"nothing offered, the user picks a printer",
         "",
         [](DialogoImprimir &d) { d.impresora->setCurrentIndex(1); },
         {"Deposito", 1, 0, 0, {}},
         true},
        {"the user picks the file",
         "",
         [](DialogoImprimir &d) { d.impresora->setCurrentIndex(3); },
         {{}, 1, 0, 0, "/srv/comprobantes/FV-A-0001-00000123-E1-S2.pdf"},
         true},
        {"no file name, no print",
         "",
         [](DialogoImprimir &d) {
             d.impresora->setCurrentIndex(3);
             // With the file entry chosen, an empty name leaves nowhere to print to, so the button
             // must go off even though an entry is selected.
             d.archivo->clear();
         },
         {{}, 1, 0, 0, {}},
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // One request serves all the cases; only the offered printer changes, and it must be set
        // anew or the previous case's would stay.
        pedido.printer = QString::fromUtf8(c.ofrecida);
        DialogoImprimir dialogo(pedido);
        // Three printers plus the file entry, which comes last. "PDF" is a printer of the list,
        // not that entry.
        EXPECT_EQ(dialogo.impresora->count(), 4);
        EXPECT_EQ(dialogo.impresora->itemText(3), DialogoImprimir::kArchivoPdf);
        // The range cannot go past the 3 pages announced in the request.
        EXPECT_EQ(dialogo.hasta->maximum(), 3);
        c.usuario(dialogo);
        EXPECT_EQ(dialogo.imprimir->isEnabled(), c.puedeImprimir);
        // Read even when the print button is off: the choice then names neither a printer nor a
        // file.
        const PrintChoice e = dialogo.eleccion();
        EXPECT_EQ(e.printer, c.esperada.printer);
        EXPECT_EQ(e.file, c.esperada.file);
        EXPECT_EQ(e.copies, c.esperada.copies);
        EXPECT_EQ(e.fromPage, c.esperada.fromPage);
        EXPECT_EQ(e.toPage, c.esperada.toPage);
        // The file name is open to editing only while the file entry is the current one, whether
        // the user or the dialog selected it.
        EXPECT_EQ(dialogo.archivo->isEnabled(), dialogo.impresora->currentIndex() == 3);
    }
    pedido.printer = QStringLiteral("Oficina");
    DialogoImprimir dialogo(pedido);
    // A request without a note gets no label at all, rather than an empty one, so the lookup gives
    // null.
    EXPECT_EQ(dialogo.findChild<QLabel *>(QStringLiteral("aviso")), nullptr);
    testsupport::Capturar(&dialogo, QStringLiteral("DialogoImprimir"));

    // A server that did not answer is said above the printers it listed before, or above the
    // program's own when none of it is known yet: nothing is chosen for the user then.
    const struct {
        const char *captura;
        QStringList impresoras;
        const char *aviso;
    } silencios[] = {
        {"DialogoImprimirSinRespuesta", pedido.printers,
         "No se pudo leer la lista de impresoras: el servidor de impresión no respondió en 5 segundos. Se "
         "muestran las impresoras que se conocían."},
        {"DialogoImprimirNingunaConocida",
         {"PDF"},
         "No se pudo leer la lista de impresoras: el servidor de impresión no respondió en 5 segundos. "
         "Todavía no se conoce ninguna impresora del servidor."},
    };
    for (const auto &s : silencios) {
        SCOPED_TRACE(s.captura);
        pedido.printers = s.impresoras;
        // The request still names "Oficina" from the dialog above; left there, it would be offered
        // and the checks for no selection would fail.
        pedido.printer.clear();
        pedido.note = QString::fromUtf8(s.aviso);
        DialogoImprimir sinRespuesta(pedido);
        const auto *aviso = sinRespuesta.findChild<QLabel *>(QStringLiteral("aviso"));
        ASSERT_NE(aviso, nullptr);
        EXPECT_EQ(aviso->text(), pedido.note);
        // -1 is the combo box's index for no selection. By default Qt makes the first item added
        // current, so the dialog has to clear it; otherwise a printer nobody chose would be ready
        // to print.
        EXPECT_EQ(sinRespuesta.impresora->currentIndex(), -1);
        EXPECT_FALSE(sinRespuesta.imprimir->isEnabled());
        testsupport::Capturar(&sinRespuesta, QString::fromUtf8(s.captura));
    }
}

// The print dialog in the words of a Spanish desktop once Qt's own texts are installed.
TEST(QtDialogs, ThePrintDialogSpeaksSpanishWithQtsTextsInstalled) {
    // The translator acts on the whole application, so Qt's texts change for each window opened
    // from here until it is removed.
    QTranslator *textos = installSpanishQtTexts();
    ASSERT_NE(textos, nullptr) << "qt6-translations-l10n is not installed";
    QtDialogService qt;
    alAbrirse([&] { qt.choosePrinter({}); },
              [](QDialog &d) {
                  EXPECT_EQ(d.windowTitle(), "Imprimir");
                  // Entries of all the combo boxes are gathered, because the file entry is
                  // recognised by its text and not by the widget that holds it.
                  QStringList entradas;
                  for (const QComboBox *lista : d.findChildren<QComboBox *>())
                      for (int i = 0; i < lista->count(); ++i) entradas << lista->itemText(i);
                  EXPECT_TRUE(entradas.contains(QStringLiteral("Imprimir a archivo (PDF)")))
                      << entradas.join(" | ").toStdString();
              });
    // Removed so that later tests find Qt's texts as they were. The translator belongs to the
    // caller, which deletes it.
    QCoreApplication::removeTranslator(textos);
    delete textos;
}

// The file dialog in the words of Argentina: a file is an "archivo", never Spain's "fichero".
TEST(QtDialogs, TheFileDialogSaysArchivoAsArgentinaDoes) {
    QTranslator *textos = installSpanishQtTexts();
    ASSERT_NE(textos, nullptr) << "qt6-translations-l10n is not installed";
    QtDialogService qt;
    alAbrirse([&] { qt.openFile("Abrir", "Planillas (*.xlsx)", QDir::tempPath()); },
              [](QDialog &d) {
                  d.resize(1024, 768);
                  QStringList rotulos;
                  for (const QLabel *rotulo : d.findChildren<QLabel *>()) rotulos << rotulo->text();
                  // Labels are compared whole, so the colon and the & that marks the shortcut
                  // letter are part of the expected text.
                  EXPECT_TRUE(rotulos.contains(QStringLiteral("Archivos de tipo:")))
                      << rotulos.join(" | ").toStdString();
                  EXPECT_TRUE(rotulos.contains(QStringLiteral("&Nombre de archivo:")))
                      << rotulos.join(" | ").toStdString();
                  // The stem catches "fichero" and "ficheros", with or without a capital, in
                  // whatever label they turn up.
                  for (const QString &rotulo : rotulos)
                      EXPECT_FALSE(rotulo.contains(QStringLiteral("ichero"), Qt::CaseInsensitive))
                          << rotulo.toStdString();
                  testsupport::Capturar(&d, QStringLiteral("dialogo_abrir_archivo"));
              });
    QCoreApplication::removeTranslator(textos);
    delete textos;
}

// Nobody at a screen: each message a line on the stream, each question given up, no window opened.
TEST(ConsoleDialogs, WriteEachMessageAsALineAndGiveUpEveryQuestion) {
    // The service writes to the stream it is given, so a temporary file lets the test read the
    // lines back; it disappears when closed.
    std::FILE *flujo = std::tmpfile();
    ASSERT_NE(flujo, nullptr);
    ConsoleDialogService consola(flujo);
    // A title goes before the text with a colon, and no title leaves the text alone. A line break
    // inside the text becomes one space, so that a message never takes two lines. The answers give
    // up: Cancel for RetryCancel, No for YesNo, Ok for a plain message.
    const struct {
        const char *texto;
        int estilo;
        const char *titulo;
        int respuesta;
        const char *linea;
    } casos[] = {
        {"No se encontro la Retención Nro: 99", MsgStyle::Information, "", MsgAnswer::Ok,
         "No se encontro la Retención Nro: 99"},
        {"Imprimir Retención - disco lleno", MsgStyle::RetryCancel + MsgStyle::Question, "",
         MsgAnswer::Cancel, "Imprimir Retención - disco lleno"},
        {"El archivo ya existe.\r\n¿Desea sobrescribirlo?", MsgStyle::YesNo + MsgStyle::Question, "",
         MsgAnswer::No, "El archivo ya existe. ¿Desea sobrescribirlo?"},
        {"no hay permiso", MsgStyle::Exclamation, "Error al exportar informe", MsgAnswer::Ok,
         "Error al exportar informe: no hay permiso"},
    };
    QStringList esperadas;
    // Lines begin with the file name of the running program, worked out here because the test
    // binary's name is not fixed in the test.
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ": ";
    for (const auto &c : casos) {
        EXPECT_EQ(consola.messageBox(QString::fromUtf8(c.texto), c.estilo, QString::fromUtf8(c.titulo)),
                  c.respuesta)
            << c.texto;
        esperadas << programa + QString::fromUtf8(c.linea);
    }
    // Each of these three also writes one line, though the loop's list of expected lines does not
    // include them.
    EXPECT_FALSE(consola.choosePrinter({}));
    EXPECT_FALSE(consola.printPreview(
        QStringLiteral("Constancia de Retención"), QString(),
        [](QPagedPaintDevice &) { ADD_FAILURE() << "nothing is drawn"; },
        [] {
            ADD_FAILURE() << "nothing is printed";
            return true;
        }));
    EXPECT_TRUE(
        consola.saveFile(QStringLiteral("Guardar como"), QStringLiteral("*.pdf"), QString()).isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Four messages, the print dialog, the preview and the save dialog make seven lines.
    EXPECT_EQ(consola.written(), 7);

    // Writing left the position at the end, where nothing would be read; C also requires a
    // repositioning between writing and reading the same stream.
    std::rewind(flujo);
    QFile leido;
    ASSERT_TRUE(leido.open(flujo, QIODevice::ReadOnly));
    // The last newline leaves an empty piece after it; dropping it makes the size equal to the
    // number of lines.
    const QStringList lineas = QString::fromUtf8(leido.readAll()).split('\n', Qt::SkipEmptyParts);
    // A QFile opened on an existing stream does not own it, so closing it leaves the stream open
    // and fclose is still needed.
    leido.close();
    std::fclose(flujo);
    ASSERT_EQ(lineas.size(), 7) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas.mid(0, 4), esperadas);
    // Index 5 is the preview, after the four messages and the print dialog.
    EXPECT_TRUE(lineas[5].startsWith(programa + QStringLiteral("Constancia de Retención: ")))
        << lineas[5].toStdString();
}

// A question the data answers while it is up closes itself with that answer: the Qt box from its
// own timer, the scripted one after the polls the slow user lets pass on the clock in use; a user
// quicker than the data, or data that never answers, leaves the user's answer.
TEST(DataAnsweredQuestions, CloseThemselvesWithTheDatasAnswer) {
    // The poll gives nothing twice and Retry on its third call, with 5 ms between polls. The
    // counter is the caller's, held by reference: it must outlive the question, and its starting
    // value decides how many polls are left.
    const auto alTercerSondeo = [](int &sondeos) {
        return DataAnswer{[&sondeos]() -> std::optional<int> {
                              if (++sondeos < 3) return std::nullopt;
                              return MsgAnswer::Retry;
                          },
                          5};
    };
    {
        QtDialogService qt;
        int sondeos = 0;
        EXPECT_EQ(
            qt.messageBoxAnsweredByData("¿Reintenta?", MsgStyle::RetryCancel, "", alTercerSondeo(sondeos)),
            MsgAnswer::Retry);
        // Exactly three: the polling stops as soon as the data has answered.
        EXPECT_EQ(sondeos, 3);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is gone";
    }
    {
        // A failing poll closes the box and reaches the caller.
        QtDialogService qt;
        const DataAnswer falla{[]() -> std::optional<int> { throw VbError(3021, "sin conexión"); }, 5};
        EXPECT_THROW(qt.messageBoxAnsweredByData("¿Reintenta?", MsgStyle::RetryCancel, "", falla), VbError);
    }
    // A clock moved by hand: a pause adds to `ms` instead of sleeping, so waits take no real time
    // and can be measured exactly.
    std::int64_t ms = 0;
    RelojMonotono reloj{[&ms] { return ms; }, [&ms](int pausa) { ms += pausa; }};
    // The clock in use is now a local object, so nullptr has to be set before this function ends.
    FijarReloj(&reloj);
    // answerLate counts polls. A user due after 10 loses to data that answers on the third, at 3 x
    // 5 = 15 ms; one due after 2 wins at 10 ms; a plain answer comes before any poll, at 0 ms.
    const struct {
        const char *caso;
        std::function<void(ScriptedDialogService &)> guion;
        int respuesta;
        bool porLosDatos;
        int sondeos;
        std::int64_t ms;
    } casos[] = {
        {"slow user", [](auto &d) { d.answerLate(10, MsgAnswer::Cancel); }, MsgAnswer::Retry, true, 3, 15},
        {"quick user", [](auto &d) { d.answer(MsgAnswer::Cancel); }, MsgAnswer::Cancel, false, 0, 0},
        {"user quicker than the data", [](auto &d) { d.answerLate(2, MsgAnswer::Cancel); }, MsgAnswer::Cancel,
         false, 2, 10},
    };
    for (const auto &c : casos) {
        // The cases share one clock, so it goes back to 0 before each or the times would add up.
        ms = 0;
        int sondeos = 0;
        ScriptedDialogService dialogs;
        c.guion(dialogs);
        EXPECT_EQ(Dialogs().messageBoxAnsweredByData("¿Reintenta?", MsgStyle::RetryCancel, "",
                                                     alTercerSondeo(sondeos)),
                  c.respuesta)
            << c.caso;
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.caso;
        // Tells whose answer it was, which the returned value alone would not if both gave the
        // same one.
        EXPECT_EQ(dialogs.shown()[0].answeredByData, c.porLosDatos) << c.caso;
        EXPECT_EQ(sondeos, c.sondeos) << c.caso;
        EXPECT_EQ(ms, c.ms) << c.caso;
        // A late answer beaten by the data is dropped as well; left in the queue, it would reply
        // to some later question.
        EXPECT_EQ(dialogs.pendingAnswers(), 0u) << c.caso;
    }
    FijarReloj(nullptr);
    std::FILE *flujo = std::tmpfile();
    ConsoleDialogService consola(flujo);
    // Starting from 2 makes the first poll count as the third, so the data answers straight away.
    int sondeos = 2;
    EXPECT_EQ(
        consola.messageBoxAnsweredByData("¿Reintenta?", MsgStyle::RetryCancel, "", alTercerSondeo(sondeos)),
        MsgAnswer::Retry);
    EXPECT_EQ(consola.written(), 0) << "the data answered before anybody had to be told";
    std::fclose(flujo);
}
