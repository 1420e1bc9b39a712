/*
 * Lets the user pick a row of the Idiomas table and stores its id as IdIdioma in the server's ini
 * settings. The constructor builds the window and fills the combo, where each item carries its id
 * as data, and the accept handler reads that id back, saves it and logs it. One particular id also
 * makes sure that the main database holds a CURP entry for CLIENTES in Comodines, so the main
 * connection must be open before that choice is accepted.
 */
#include "common/frmElejirPais.h"

#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "common/clsIdiomas.h"
#include "data/clsLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/QtDialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Compared with the id of the chosen row; this is the language whose choice adds the CURP entry.
constexpr long kIdiomaConCurp = 2;
}

frmElejirPais::frmElejirPais(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmElejirPais"));
    // Start-up shows it while the wait window is still up.
    platform::showAboveWaitWindow(*this);
    setWindowTitle(QStringLiteral("Seleccione el País"));
    setPalette(QPalette(QColor(0xC0, 0xC0, 0xC0)));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Elija el País"), this);
    QFont fuente(QStringLiteral("MS Sans Serif"), 10);
    fuente.setBold(true);
    Label1->setFont(fuente);
    Frame1 = new QGroupBox(this);
    auto *marco = new QVBoxLayout(Frame1);
    cboPais = new QComboBox(Frame1);
    cboPais->setEditable(false);
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), Frame1);
    // As the default button it also answers the Enter key.
    cmdAceptar->setDefault(true);
    marco->addWidget(cboPais);
    marco->addWidget(cmdAceptar);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        // An exception must not cross Qt's event loop; the failure stays in the error state.
        try {
            cmdAceptar_Click();
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            // The window closes after a failure too, so the user does not get a second try here.
            // An id already written to the ini settings stays written.
            close();
        }
    });
    // The size must be settled before the centring below, which uses it. With 1920 x 1040
    // available at the origin and a 300 x 160 window, (959, 519) minus (149, 79) places the corner
    // at (810, 440).
    adjustSize();
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    CargarPaises();
}

void frmElejirPais::CargarPaises() {
    // Emptied first so that a repeated call does not list the countries twice.
    cboPais->clear();
    try {
        // Declared before the recordset so that it is destroyed after it and outlives the rows
        // read through it.
        platform::db::Connection conexion;
        conexion.open(clsIdiomas::TextoConexion());
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Idiomas"), conexion);
        for (; !rs.EOF_(); rs.moveNext())
            cboPais->addItem(basFuncionesCompartidas::NullDefault(rs["Nombre"].value(), QString()),
                             rs["IdIdioma"].value());
        if (cboPais->count() > 0) cboPais->setCurrentIndex(0);
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // an empty list; nothing to choose
    }
}

void frmElejirPais::cmdAceptar_Click() {
    // The index is -1 when the list could not be loaded or has no rows; the window then closes and
    // no language is stored.
    if (cboPais->currentIndex() < 0) {
        close();
        return;
    }
    const long id = cboPais->currentData().toLongLong();
    // Written before the log and the CURP step, so a failure in either of those does not lose the
    // choice.
    mMainTramvale::EscribirIniServidor(QStringLiteral("IdIdioma"), QString::number(id));
    // The activity log is optional: without one the choice is simply not recorded.
    if (auto *log = mMainTramvale::Sesion().LogActividad)
        log->AddLog(AccionLog::Edicion, QStringLiteral("Elijio pais:= ") + QString::number(id));
    if (id == kIdiomaConCurp) {
        auto &principal = *mMainTramvale::Sesion().ConexionPrincipal;
        platform::db::Recordset rs;
        rs.open(QStringLiteral(" SELECT * FROM Comodines ") + QStringLiteral(" WHERE Tabla ='CLIENTES' ") +
                    QStringLiteral(" AND Nombre ='CURP'"),
                principal);
        // Inserted only when absent, so choosing the same country again does not duplicate the
        // entry.
        if (rs.EOF_()) {
            // The new id comes from the highest IdComodin and is taken on the same connection that
            // inserts, right before its use.
            const long nuevo = basVornCommon::ObtenerNuevoIndice(QStringLiteral("Comodines"),
                                                                 QStringLiteral("IdComodin"), principal);
            principal.execute(QStringLiteral(" INSERT INTO Comodines (") +
                              QStringLiteral(" IdComodin, Tabla, Nombre, PermiteModificar) ") +
                              QStringLiteral(" VALUES (") + QString::number(nuevo) +
                              QStringLiteral(",'CLIENTES','CURP', 'S')"));
        }
    }
    close();
}
