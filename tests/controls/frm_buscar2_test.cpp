/*
 * Opens the lookup window over a small customers table and drives it as a user would, checking the
 * rows shown, the statements built and the value returned. OpenSearch holds the caller until the
 * window closes, so the steps are queued on a zero timer before the call and run inside its event
 * loop. The window takes its connection, settings and activity control from process-wide state,
 * which the fixture sets up for each test and puts back afterwards. The last tests cover the timed
 * waits and an input box that opens the shared window.
 */
#include "Teclado.h"
#include "controls/ControlActividad.h"
#include "controls/InputBox.h"
#include "controls/basVornCommon.h"
#include "controls/frmBuscar2.h"
#include "platform/db/Connection.h"
#include "platform/db/JetFile.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"
#include "support/Captura.h"
#include "support/EnlacesDelPrograma.h"
#include "support/ProgramFolderScope.h"
#include "support/SqliteDirecto.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTimer>

namespace {

// The activity control as the lookup dialog sees it; the real one belongs to the selection controls.
class ActividadDePrueba : public QLineEdit, public controls::ControlActividad {
public:
    using QLineEdit::QLineEdit;
    QWidget *Control() override { return this; }
    QString Text() const override { return text(); }
    void SetText(const QString &value) override { setText(value); }
    QString ClienteOProveedor() const override { return m_tipo; }
    void SetClienteOProveedor(const QString &value) override { m_tipo = value; }
    // Answers with the flag the window last set, not with the widget's real visibility, so a test
    // can see what was asked of the control.
    bool VisibleEnPantalla() const override { return m_visible; }
    void SetVisibleEnPantalla(bool value) override { m_visible = value; }

private:
    QString m_tipo;
    bool m_visible = false;
};

// The session's main connection on a scratch database with a customers table, and the settings
// files in a scratch program folder that is also the server folder.
class Busqueda : public ::testing::Test {
protected:
    void SetUp() override {
        conexion.execute(
            "CREATE TABLE Clientes (Codigo INTEGER, Nombre TEXT(50), IdActividad INTEGER, "
            "Alta DATETIME, Empresa INTEGER)");
        // Codes do not follow the order of the names, so sorting by one column cannot pass for
        // sorting by the other. Activities 12 and 7 have two customers each and 3 has one.
        const char *filas[] = {"1, 'García', 12", "2, 'O''Brien', 7", "3, 'Gómez', 12", "4, 'Garza', 3",
                               "5, 'Pérez', 7"};
        // Each entry gives code, name and activity; the 1 in the template puts all five customers
        // in company 1.
        for (const char *fila : filas)
            conexion.execute(
                QString("INSERT INTO Clientes (Codigo, Nombre, IdActividad, Empresa) VALUES (%1, 1)")
                    .arg(QString::fromUtf8(fila)));
        // The reset comes first, as it would discard the connection and folder assigned after it.
        mMainTramvale::ReiniciarSesion();
        mMainTramvale::Sesion().ConexionPrincipal = SinDuenio(conexion);
        mMainTramvale::Sesion().RutaServidor = carpeta.path();
        controls::ControlActividad::InstalarFabrica(
            [](QWidget *padre) { return new ActividadDePrueba(padre); });
    }
    void TearDown() override {
        // The factory is installed for the whole process, and one test empties it, so what a test
        // leaves must not reach the next.
        testsupport::reinstalarEnlacesDelPrograma();
        mMainTramvale::ReiniciarSesion();
        platform::Clock::reset();
    }

    // The session shares the connection without owning it: the fixture does.
    static std::shared_ptr<platform::db::Connection> SinDuenio(platform::db::Connection &c) {
        // The deleter does nothing: resetting the session drops its pointer while the connection
        // stays open for the fixture.
        return {&c, [](platform::db::Connection *) {}};
    }

    // Opens the lookup over the customers and runs `enVentana` while the window is up; the
    // window is closed afterwards if the steps left it open.
    QString Buscar(const std::function<void(frmBuscar2 &)> &enVentana, const QString &retorno = "Codigo",
                   bool devolverSiHay1Solo = false,
                   QString sql = "SELECT Codigo, Nombre FROM Clientes WHERE Empresa=1") {
        // The window is the timer's context, so steps that have not run are dropped if it is
        // destroyed. When OpenSearch returns without showing the window the steps stay queued, and
        // they run the next time events are processed.
        QTimer::singleShot(0, &ventana, [this, enVentana] {
            // A destructor does the closing so that it happens however the steps end, even by an
            // early return or an exception; a window left up would hold OpenSearch for good. A
            // window that a choice has already closed is left alone, which keeps the chosen value.
            struct Cierre {
                frmBuscar2 &v;
                ~Cierre() {
                    if (v.isVisible()) v.reject();
                }
            } cierre{ventana};
            enVentana(ventana);
        });
        QString returnField = retorno, largeField = "Nombre", orderField = "Nombre", groupBy, filtrarPor;
        return ventana.OpenSearch(sql, returnField, largeField, orderField, groupBy, filtrarPor,
                                  devolverSiHay1Solo);
    }

    // Reads column 1, the name in the default statement, and only as many rows as the model counts
    // so far; a long list may hold more.
    static QStringList Nombres(const frmBuscar2 &v) {
        QStringList nombres;
        for (int f = 0; f < v.Modelo().rowCount(); ++f) nombres << v.Modelo().Valor(f, 1).toString();
        return nombres;
    }

    static void BuscarTexto(frmBuscar2 &v, const QString &texto) {
        v.txtSearch->setText(texto);
        teclado::Pulsar(v.txtSearch, Qt::Key_Return, "\r");
    }

    // The name must match a listed row exactly. If it is missing, the ASSERT ends this helper
    // only, and the caller's clean-up closes the window.
    static void Elegir(frmBuscar2 &v, const QString &nombre) {
        const int fila = Nombres(v).indexOf(nombre);
        ASSERT_GE(fila, 0) << nombre.toStdString();
        v.DataGrid->setCurrentIndex(v.Modelo().index(fila, 0));
        teclado::Pulsar(v.DataGrid, Qt::Key_Return, "\r");
    }

    // Members are destroyed in reverse order, so the window goes before the connection it reads.
    // `conexion` refers into `base` and has to be declared after it.
    dbtest::JetFile base;
    platform::db::Connection &conexion = base.connection;
    testsupport::ProgramFolderScope carpeta;
    platform::ScriptedDialogService dialogos;
    frmBuscar2 ventana;
};

TEST_F(Busqueda, FirstShowingListsAllRowsOrdered) {
    QStringList vistos;
    Buscar([&vistos](frmBuscar2 &v) { vistos = Nombres(v); });
    EXPECT_EQ(vistos, QStringList({"García", "Garza", "Gómez", "O'Brien", "Pérez"}));
    // SentenciaAbierta includes the ordering; SentenciaActual, checked after a search further
    // down, is the statement without it.
    EXPECT_EQ(ventana.SentenciaAbierta(),
              "SELECT Codigo, Nombre FROM Clientes WHERE Empresa=1 ORDER BY Nombre");
}

TEST_F(Busqueda, SearchNarrowsAndTheChosenRowReturnsItsCode) {
    QStringList vistos;
    const QString elegido = Buscar([&vistos](frmBuscar2 &v) {
        BuscarTexto(v, "gar");
        vistos = Nombres(v);
        testsupport::Capturar(&v, "frmBuscar2_busqueda");
        Elegir(v, "Garza");
    });
    // "gar" finds both names whatever the case. Garza is the second row and has code 4, so the
    // result is neither the row number nor the first match.
    EXPECT_EQ(vistos, QStringList({"García", "Garza"}));
    EXPECT_EQ(elegido, "4");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Busqueda, ApostropheSearchesSafely) {
    QStringList vistos;
    const QString elegido = Buscar(
        [&vistos](frmBuscar2 &v) {
            // The trailing space must not count: no stored name ends in one, yet the row is found.
            BuscarTexto(v, "O'Brien ");
            vistos = Nombres(v);
            Elegir(v, "O'Brien");
        },
        "Nombre");
    EXPECT_EQ(vistos, QStringList{"O'Brien"});
    // The grid shows the apostrophe, but the returned value carries an underscore in its place.
    EXPECT_EQ(elegido, "O_Brien");
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();
}

TEST_F(Busqueda, OneColumnSearchUsesTheOrderColumn) {
    QStringList vistos;
    Buscar([&vistos](frmBuscar2 &v) {
        v.chkBuscarPorTodo->setChecked(false);
        BuscarTexto(v, "ez");
        vistos = Nombres(v);
    });
    // "ez" is looked for in the name alone, which is the order column given to OpenSearch.
    EXPECT_EQ(vistos, QStringList({"Gómez", "Pérez"}));
    EXPECT_EQ(ventana.SentenciaActual(),
              "SELECT Codigo, Nombre FROM Clientes WHERE Empresa=1 AND  (Nombre LIKE '%ez%')");
}

TEST_F(Busqueda, NumberSearchesNumericAndTextColumns) {
    QStringList vistos;
    Buscar([&vistos](frmBuscar2 &v) {
        BuscarTexto(v, "3");
        vistos = Nombres(v);
    });
    // The 3 is matched against the numeric code; no name contains it.
    EXPECT_EQ(vistos, QStringList{"Gómez"});
}

TEST_F(Busqueda, WordAmongNumbersFindsNothingWithoutAnError) {
    // Starts at -1 so that an expected 0 proves the step ran.
    int filas = -1;
    Buscar(
        [&filas](frmBuscar2 &v) {
            BuscarTexto(v, "abc");
            filas = v.Modelo().rowCount();
        },
        "Codigo", false, "SELECT Codigo, IdActividad FROM Clientes WHERE Empresa=1");
    // Both selected columns are numeric, so a word can match neither, and the result is an empty
    // list rather than a type error.
    EXPECT_EQ(filas, 0);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();
}

TEST_F(Busqueda, GridFontSizeComesFromTheLocalSetting) {
    int tamanio = 0;
    mMainTramvale::EscribirIniLocal("FuenteBusquedaABM", "12");
    Buscar([&tamanio](frmBuscar2 &v) { tamanio = v.DataGrid->font().pointSize(); });
    EXPECT_EQ(tamanio, 12);
}

TEST_F(Busqueda, EscAndTheCloseBoxReturnNothing) {
    EXPECT_EQ(Buscar([](frmBuscar2 &v) { teclado::Pulsar(v.txtSearch, Qt::Key_Escape); }), "");
    EXPECT_EQ(Buscar([](frmBuscar2 &v) { v.close(); }), "");
}

TEST_F(Busqueda, OnlyRowReturnsAtOnceWithoutTheWindow) {
    bool mostrada = false;
    const QString elegido = Buscar([&mostrada](frmBuscar2 &v) { mostrada = v.isVisible(); }, "Codigo", true,
                                   "SELECT Codigo, Nombre FROM Clientes WHERE Codigo=3");
    EXPECT_EQ(elegido, "3");
    // The window never opened, so the queued step is still waiting. It runs here, while the
    // `mostrada` it refers to is alive, and would show if the window had come up after all.
    QApplication::processEvents();
    EXPECT_FALSE(mostrada);
    EXPECT_FALSE(ventana.isVisible());
}

TEST_F(Busqueda, TwoRowsShowTheWindowEvenWhenAskedForOne) {
    bool mostrada = false;
    Buscar([&mostrada](frmBuscar2 &v) { mostrada = v.isVisible(); }, "Codigo", true,
           "SELECT Codigo, Nombre FROM Clientes WHERE IdActividad=7");
    // Activity 7 belongs to O'Brien and Pérez, and with two rows there is a choice to make.
    EXPECT_TRUE(mostrada);
}

TEST_F(Busqueda, FailingStatementReturnsNothingQuietly) {
    bool mostrada = false;
    const QString elegido = Buscar([&mostrada](frmBuscar2 &v) { mostrada = v.isVisible(); }, "Codigo", false,
                                   "SELECT Nada FROM NoExiste WHERE 1=1");
    EXPECT_EQ(elegido, "");
    QApplication::processEvents();
    EXPECT_FALSE(mostrada);
    EXPECT_TRUE(dialogos.shown().empty());
    // The failure is not shown to the user, but it stays recorded for the caller to ask about.
    EXPECT_TRUE(platform::ErrorState::isSet());
}

// The pages of the file the main connection keeps, as SQLite's cache_size gives them.
int PaginasGuardadas(platform::db::Connection &c) {
    if (!testsupport::esSqlite(c)) return 0;
    // SQLite gives a negative cache_size in KiB and a positive one in pages, so here -2048 means 2
    // MiB and a lower number means a larger cache.
    return testsupport::columnaEnConexion(c, QStringLiteral("PRAGMA cache_size")).value(0).toInt();
}

void FijarPaginas(platform::db::Connection &c, int valor) {
    ASSERT_TRUE(testsupport::esSqlite(c));
    testsupport::ejecutarEnConexion(c, "PRAGMA cache_size=" + QString::number(valor));
}

TEST_F(Busqueda, WhileUpFewPagesAreKeptOnlyOfAFileLargerThanTheCacheAndTheBoundComesBack) {
    // A file that fits keeps its pages for the next search.
    const int antes = PaginasGuardadas(conexion);
    // The starting cache must be larger than the 2 MiB bound, or an unchanged value below would
    // prove nothing.
    ASSERT_LT(antes, -2048);
    int durante = 0, trasBuscar = 0;
    Buscar([&](frmBuscar2 &) { durante = PaginasGuardadas(conexion); });
    EXPECT_EQ(durante, antes);
    // About 6 MB of another company's customers, and a cache of 3 MB.
    conexion.execute("CREATE TABLE Digitos (n INTEGER)");
    for (int n = 0; n < 10; ++n)
        conexion.execute(QStringLiteral("INSERT INTO Digitos (n) VALUES (%1)").arg(n));
    // Joining the ten digits five times gives 100,000 rows, coded 100 to 100099: digits 1, 2, 3,
    // 4, 5 give 12445. The codes stay clear of the first five customers, and company 2 keeps the
    // rows out of the lookup while the file still grows past the cache.
    conexion.execute(
        "INSERT INTO Clientes (Codigo, Nombre, IdActividad, Empresa) SELECT "
        "100 + a.n * 10000 + b.n * 1000 + c.n * 100 + d.n * 10 + e.n, "
        "'Otra empresa, un nombre largo para llenar la página', 1, 2 "
        "FROM Digitos AS a, Digitos AS b, Digitos AS c, Digitos AS d, Digitos AS e");
    // Set to 3 MiB, above the bound and below the file's size, so that the window has a reason to
    // lower it.
    FijarPaginas(conexion, -3072);
    const QString elegido = Buscar([&](frmBuscar2 &v) {
        durante = PaginasGuardadas(conexion);
        BuscarTexto(v, "ar");
        trasBuscar = PaginasGuardadas(conexion);
        Elegir(v, "Garza");
    });
    EXPECT_EQ(elegido, "4");
    EXPECT_EQ(durante, -2048);
    EXPECT_EQ(trasBuscar, -2048);
    // The caller's own value is back once the window has closed, not a default.
    EXPECT_EQ(PaginasGuardadas(conexion), -3072);
    // The only row returned at once, a failing statement and Esc.
    EXPECT_EQ(
        Buscar([](frmBuscar2 &) {}, "Codigo", true, "SELECT Codigo, Nombre FROM Clientes WHERE Codigo=3"),
        "3");
    // Each way out has to restore the value, including the two that never show the window.
    EXPECT_EQ(PaginasGuardadas(conexion), -3072);
    EXPECT_EQ(Buscar([](frmBuscar2 &) {}, "Codigo", false, "SELECT Nada FROM NoExiste WHERE 1=1"), "");
    EXPECT_EQ(PaginasGuardadas(conexion), -3072);
    Buscar([](frmBuscar2 &v) { teclado::Pulsar(v.txtSearch, Qt::Key_Escape); });
    EXPECT_EQ(PaginasGuardadas(conexion), -3072);
    // A cache already smaller than the bound is left as it is.
    FijarPaginas(conexion, -1024);
    // 1 MiB is already under the 2 MiB bound; applying the bound here would raise the cache
    // instead of limiting it.
    Buscar([&](frmBuscar2 &) { durante = PaginasGuardadas(conexion); });
    EXPECT_EQ(durante, -1024);
}

TEST_F(Busqueda, EmptyFirstQueryForCustomersThenSearchWithoutIt) {
    QString tituloAntes;
    Buscar([&tituloAntes](frmBuscar2 &v) { tituloAntes = v.windowTitle(); });
    EXPECT_EQ(tituloAntes, "Buscar");
    // With this server setting at S, a customer lookup opens with the grid hidden and another
    // title, and lists rows only after a search.
    mMainTramvale::EscribirIniServidor("TraerBusquedaClientesVacia", "S");
    bool grillaOculta = false;
    QString titulo;
    QStringList vistos;
    Buscar([&](frmBuscar2 &v) {
        grillaOculta = v.DataGrid->isHidden();
        titulo = v.windowTitle();
        BuscarTexto(v, "P");
        vistos = Nombres(v);
    });
    EXPECT_TRUE(grillaOculta);
    EXPECT_EQ(titulo, "Busqueda");
    EXPECT_EQ(vistos, QStringList{"Pérez"});
    // The condition that kept the first query empty must be gone from the statement, or no search
    // could find a row.
    EXPECT_FALSE(ventana.SentenciaAbierta().contains("1=2"));
}

// The first click on a column sorts it upwards and a second on the same column turns it round. The
// names are listed in code order, 1 to 5, and then 5 to 1.
TEST_F(Busqueda, HeaderClicksSortAscendingThenDescending) {
    QStringList primero, segundo;
    Buscar([&](frmBuscar2 &v) {
        v.OrdenarPorColumna(0);
        primero = Nombres(v);
        v.OrdenarPorColumna(0);
        segundo = Nombres(v);
    });
    EXPECT_EQ(primero, QStringList({"García", "O'Brien", "Gómez", "Garza", "Pérez"}));
    EXPECT_EQ(segundo, QStringList({"Pérez", "Garza", "Gómez", "O'Brien", "García"}));
    EXPECT_TRUE(ventana.SentenciaAbierta().endsWith("ORDER BY Codigo DESC"));
}

TEST_F(Busqueda, F6IsRememberedForTheNextSearch) {
    Buscar([](frmBuscar2 &v) { teclado::Pulsar(v.txtSearch, Qt::Key_F6); });
    // The key both unticks the box and writes the server setting, which the next opening has to
    // agree with.
    EXPECT_EQ(mMainTramvale::LeerIniServidor("Buscar todas las columnas", ""), "N");
    bool marcado = true;
    Buscar([&marcado](frmBuscar2 &v) { marcado = v.chkBuscarPorTodo->isChecked(); });
    EXPECT_FALSE(marcado);
}

TEST_F(Busqueda, ActivityFilterAddsTheNumericCode) {
    mMainTramvale::Sesion().MostrarFiltroActividad = true;
    QStringList vistos;
    Buscar(
        [&vistos](frmBuscar2 &v) {
            v.Actividades->SetText("12");
            BuscarTexto(v, "G");
            vistos = Nombres(v);
        },
        "Codigo", false, "SELECT Codigo, Nombre FROM Clientes WHERE Clientes.Empresa=1");
    // Garza also begins with G but has activity 3, so only the filter leaves it out. The code goes
    // into the statement as a number, without quotes.
    EXPECT_EQ(vistos, QStringList({"García", "Gómez"}));
    EXPECT_TRUE(ventana.SentenciaActual().endsWith(" AND Clientes.IdActividad=12"));
    EXPECT_TRUE(ventana.Actividades->VisibleEnPantalla());
}

TEST_F(Busqueda, WithoutTheActivityControlTheFilterIsNeverApplied) {
    // The factory is emptied before a new window is built, so there is nothing to make the control
    // from; the fixture's own window is not used here.
    controls::ControlActividad::InstalarFabrica({});
    frmBuscar2 sinControl;
    mMainTramvale::Sesion().MostrarFiltroActividad = true;
    QString sql = "SELECT Codigo, Nombre FROM Clientes WHERE Clientes.Empresa=1";
    QString retorno = "Codigo", grande = "Nombre", orden = "Nombre", agrupar, filtrar;
    QTimer::singleShot(0, &sinControl, [&sinControl] {
        BuscarTexto(sinControl, "G");
        sinControl.reject();
    });
    sinControl.OpenSearch(sql, retorno, grande, orden, agrupar, filtrar, false);
    EXPECT_EQ(sinControl.Actividades, nullptr);
    // The session asks for the filter, yet without the control no activity condition is written.
    EXPECT_FALSE(sinControl.SentenciaActual().contains("IdActividad"));
}

TEST_F(Busqueda, FindAsYouTypeMovesToTheFirstMatch) {
    // -2 is not a value Qt gives, as a missing current row is -1, so a step that never ran can be
    // told apart.
    int fila = -2;
    Buscar([&fila](frmBuscar2 &v) {
        v.txtSearch->setText("brien");
        v.BuscarMientrasEscribe();
        fila = v.DataGrid->currentIndex().row();
    });
    // By name the rows are García, Garza, Gómez and O'Brien, counted from 0; the text is found
    // inside the name and in any case.
    EXPECT_EQ(fila, 3);
}

// Over many customers the window reads windows of rows as the grid shows them: no statement
// reads the whole list, and the last row, its sort and its find still answer right.
TEST_F(Busqueda, ManyRowsAreReadAsTheGridShowsThem) {
    conexion.beginTrans();
    // Codes 6 to 3000 add 2995 rows to the first five, 3000 in all. The number in the name is
    // padded to four digits so that order by name agrees with order by code; unpadded, "10" would
    // come before "9".
    for (int codigo = 6; codigo <= 3000; ++codigo)
        conexion.execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, IdActividad, Empresa) VALUES "
                                        "(%1, 'Zárate %2', 1, 1)")
                             .arg(codigo)
                             .arg(codigo, 4, 10, QLatin1Char('0')));
    conexion.commitTrans();
    QStringList sentencias;
    // Hooked after the inserts, so only the window's own statements are judged below.
    conexion.setStatementHook([&sentencias](const QString &sql) { sentencias << sql; });
    int filas = 0, alAbrir = 0, filaFinal = -1;
    QString ultima, primeraDescendente;
    int encontrada = -1;
    const QString elegido = Buscar([&](frmBuscar2 &v) {
        // The first window alone until the user asks for the last row.
        alAbrir = v.Modelo().rowCount();
        // Ctrl+End asks for the last row, which makes the model learn the full count: 200 rows
        // before it, 3000 after.
        teclado::Pulsar(v.DataGrid, Qt::Key_End, {}, Qt::ControlModifier);
        filas = v.Modelo().rowCount();
        filaFinal = v.DataGrid->currentIndex().row();
        ultima = v.Modelo().data(v.Modelo().index(filaFinal, 1)).toString();
        // Two clicks on the code column leave it descending, so row 0 is 3000 and row 1 is 2999,
        // where the find must stop.
        v.OrdenarPorColumna(0);
        v.OrdenarPorColumna(0);
        primeraDescendente = v.Modelo().data(v.Modelo().index(0, 1)).toString();
        v.txtSearch->setText("zárate 2999");
        v.BuscarMientrasEscribe();
        encontrada = v.DataGrid->currentIndex().row();
        // Return takes the row the find moved to, so the result shows that the position and the
        // row read there agree.
        teclado::Pulsar(v.DataGrid, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(alAbrir, 200);
    EXPECT_EQ(filas, 3000);
    EXPECT_EQ(filaFinal, 2999);
    EXPECT_EQ(ultima, "Zárate 3000");
    EXPECT_EQ(primeraDescendente, "Zárate 3000");
    EXPECT_EQ(encontrada, 1);
    EXPECT_EQ(elegido, "2999");
    ASSERT_FALSE(sentencias.empty());
    // Windows, counts, and the find, which the database makes and answers with a column and a row.
    for (const QString &sql : sentencias)
        EXPECT_TRUE(sql.contains(" LIMIT ") || sql.startsWith("SELECT COUNT(*) FROM (") ||
                    sql.startsWith("SELECT CASE WHEN NOT EXISTS "))
            << sql.toStdString();
    // The first view, a move to the last row, two sorts (each with the empty read of its columns)
    // and a find: a few statements, not a read per row.
    EXPECT_LE(sentencias.size(), 15) << sentencias.join('\n').toStdString();
}

TEST_F(Busqueda, ExportWritesTheRowsOnScreenToTheChosenFile) {
    const QString destino = carpeta.file("clientes.xlsx");
    // The answer is queued before the export asks for a file name, as the dialog is scripted and
    // cannot wait for one.
    dialogos.answerText(destino);
    Buscar([](frmBuscar2 &v) {
        BuscarTexto(v, "gar");
        v.ExportarAExcel();
    });
    EXPECT_EQ(dialogos.texts(), QStringList{"Guardar Informe"});
    const auto celdas = testsupport::XlsxReader(destino).sheet();
    EXPECT_EQ(celdas.value("B1").value, "Nombre");
    EXPECT_EQ(celdas.value("B2").value, "García");
    EXPECT_EQ(celdas.value("B3").value, "Garza");
    // Row 1 holds the headings and the two rows found fill 2 and 3, so a fourth would mean the
    // export ignored the search.
    EXPECT_FALSE(celdas.contains("A4"));
}

TEST_F(Busqueda, CancelledExportWritesNothingAndSaysNothing) {
    // A null text stands for the user cancelling the file dialog.
    dialogos.answerText(QString());
    Buscar([](frmBuscar2 &v) { v.ExportarAExcel(); });
    EXPECT_EQ(dialogos.texts(), QStringList{"Guardar Informe"});
    EXPECT_TRUE(QDir(carpeta.path()).entryList({"*.xlsx"}).isEmpty());
}

TEST_F(Busqueda, ExportWithoutAConnectionOrRowsSaysSo) {
    Buscar([](frmBuscar2 &v) {
        // The connection is taken away with rows already on screen, so the message can only be
        // about the connection.
        mMainTramvale::Sesion().ConexionPrincipal.reset();
        v.ExportarAExcel();
    });
    EXPECT_EQ(dialogos.texts(), QStringList{"No hay conexión con la base de datos."});
    frmBuscar2 nueva;
    // This window was never opened and the session still has no connection, so the missing rows
    // are reported ahead of it.
    nueva.ExportarAExcel();
    EXPECT_EQ(dialogos.texts().last(), "No hay datos para exportar.");
}

TEST_F(Busqueda, ActivityKindIsCustomerOnlyForC) {
    // Only a capital C means customer; a small c, an empty text and P itself all give P.
    const std::pair<const char *, const char *> casos[] = {{"", "P"}, {"C", "C"}, {"c", "P"}, {"P", "P"}};
    for (const auto &[compartido, esperado] : casos) {
        // Set before the window opens; the window and its activity control must then agree on the
        // kind.
        BusquedaClienteOProveedor = compartido;
        QString tipo;
        QString delControl;
        Buscar([&tipo, &delControl](frmBuscar2 &v) {
            tipo = v.ClienteOProveedorActividad();
            delControl = v.Actividades->ClienteOProveedor();
        });
        EXPECT_EQ(tipo, esperado) << compartido;
        EXPECT_EQ(delControl, esperado) << compartido;
    }
    // A global that outlives the fixture, emptied so that later tests do not inherit the last
    // kind.
    BusquedaClienteOProveedor.clear();
}

TEST_F(Busqueda, OpenerJoinsItsConditionsAndUsesTheSharedWindow) {
    // The session condition starts with a space of its own, hence the two spaces after the second
    // AND.
    EXPECT_EQ(basVornCommon::SentenciaBusqueda("SELECT * FROM Clientes WHERE A=1", "B=2", true,
                                               " Empresa = 0 AND Sucursal = 0 "),
              "SELECT * FROM Clientes WHERE A=1 AND B=2 AND  Empresa = 0 AND Sucursal = 0 ");
    EXPECT_EQ(basVornCommon::SentenciaBusqueda("SELECT * FROM Clientes where A=1", "B=2", false, ""),
              "SELECT * FROM Clientes where A=1 WHERE B=2");
    // No steps are queued here, so the call returns only because code 5 is a single row and is
    // given back without waiting for a choice.
    const QString elegido =
        basVornCommon::AbrirBusqueda("SELECT Codigo, Nombre FROM Clientes", "Codigo = 5", "Codigo", "Nombre",
                                     "Nombre", false, false, 0, {}, "Buscar", "", "", true);
    EXPECT_EQ(elegido, "5");
}

TEST(EsperaDeBusqueda, GivesUpAfterFifteenWholeSeconds) {
    QDateTime momento(QDate(2026, 3, 1), QTime(10, 0));
    int consultas = 0;
    // Each reading of the clock moves it one second, so the timeout is reached without any real
    // waiting.
    platform::Clock::setSource([&momento] {
        momento = momento.addSecs(1);
        return momento;
    });
    EXPECT_FALSE(frmBuscar2::EsperarApertura([&consultas] {
        ++consultas;
        return false;
    }));
    // Fifteen seconds must be exceeded, not just reached, so the condition is asked sixteen times.
    EXPECT_EQ(consultas, 16);
    EXPECT_TRUE(frmBuscar2::EsperarApertura([] { return true; }));
    platform::ScriptedDialogService dialogos;
    // The wait for the recordset is the one that tells the user about giving up, with a single
    // message.
    EXPECT_FALSE(frmBuscar2::EsperarRecordset([] { return false; }));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "Superó el tiempo estimado para abrir una conexión de busqueda.");
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    EXPECT_EQ(dialogos.shown()[0].title, "");
    platform::Clock::reset();
    // One full day is 86,400 s, plus 5.
    EXPECT_EQ(frmBuscar2::TimeStamp(QDateTime(QDate(1970, 1, 2), QTime(0, 0, 5))), 86405);
    // More than 2,147,483,647, so the count has to be wider than 32 signed bits.
    EXPECT_EQ(frmBuscar2::TimeStamp(QDateTime(QDate(2040, 1, 1), QTime(0, 0))), 2208988800);
    EXPECT_EQ(dialogos.shown().size(), 1u);  // no overflow message
}

TEST(InputBoxBusqueda, ChosenCodeFillsTheFieldAndMovesOn) {
    dbtest::JetFile base;
    platform::db::Connection &conexion = base.connection;
    conexion.execute("CREATE TABLE Marcas (Codigo INTEGER, Nombre TEXT(50))");
    conexion.execute("INSERT INTO Marcas (Codigo, Nombre) VALUES (8, 'Acme')");
    conexion.execute("INSERT INTO Marcas (Codigo, Nombre) VALUES (9, 'Zeta')");
    testsupport::ProgramFolderScope carpeta;
    mMainTramvale::ReiniciarSesion();
    mMainTramvale::Sesion().ConexionPrincipal = {&conexion, [](platform::db::Connection *) {}};
    mMainTramvale::Sesion().RutaServidor = carpeta.path();
    InputBox campo;
    campo.SetBrowseSQL("SELECT Codigo, Nombre FROM Marcas WHERE Codigo > 0");
    campo.SetReturnField("Codigo");
    campo.SetSearchField("Nombre");
    // The F1 below opens the shared window and does not return until it closes, so the steps are
    // queued first and fetch the window when they run.
    QTimer::singleShot(0, [] {
        frmBuscar2 &v = frmBuscar2::Instancia();
        v.txtSearch->setText("zet");
        teclado::Pulsar(v.txtSearch, Qt::Key_Return, "\r");
        // No row is selected by hand: after the search the one match must already be current for
        // Return to take it.
        teclado::Pulsar(v.DataGrid, Qt::Key_Return, "\r");
        // If the choice did not close the window, this does, and the test fails on its result
        // instead of hanging.
        if (v.isVisible()) v.reject();
    });
    teclado::Pulsar(campo.txtData, Qt::Key_F1);
    EXPECT_EQ(campo.Text(), "9");
    // The session holds a pointer that does not own the connection, so it is dropped before `base`
    // goes out of scope.
    mMainTramvale::ReiniciarSesion();
}

}  // namespace
