// While this thread holds a transaction, however it was begun, nobody is asked anything and no
// event is served: a message waits for the end of the outermost unit, a question is answered by
// giving up, on SQLite and on MySQL.
#include "ConexionAmbasBases.h"
#include "data/BloqueoNombrado.h"
#include "platform/db/HeldWork.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/dialogs/HeldWorkDialogs.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/RelojMonotono.h"
#include "support/OtraTerminal.h"

#include <QTimer>
#include <stdexcept>

namespace {

using datostest::Base;
using datostest::Exterior;
using platform::db::Connection;
namespace MsgStyle = platform::MsgStyle;
namespace MsgAnswer = platform::MsgAnswer;

class TrabajoRetenidoTest : public datostest::ConexionAmbasBases {
protected:
    // An event waiting in the queue: served or not by what the test runs next.
    struct EventoPendiente {
        EventoPendiente() {
            QTimer::singleShot(0, &dueno, [this] { servido = true; });
        }
        QObject dueno;
        bool servido = false;
    };

    platform::ScriptedDialogService dialogos;  // an unscripted question would throw
};

TEST_P(TrabajoRetenidoTest, ABareTransactionServesNoEventAndHoldsEveryDialogUntilItEnds) {
    struct Caso {
        Exterior unidad;
        bool confirmar;
    };
    const Caso casos[] = {
        {Exterior::DeLaConexion, true},
        {Exterior::DeLaConexion, false},
        {Exterior::SentenciaBegin, true},
        {Exterior::SentenciaBegin, false},
    };
    for (const Caso &c : casos) {
        // SQLite takes its transactions only from the connection.
        if (GetParam() == Base::Jet && c.unidad == Exterior::SentenciaBegin) continue;
        SCOPED_TRACE(int(c.unidad) * 2 + int(c.confirmar));
        dialogos.clear();
        empezar(c.unidad);
        EXPECT_TRUE(platform::db::HeldWork::any());
        EXPECT_TRUE(platform::HeldDialogs::holding());
        {
            EventoPendiente evento;
            platform::serveEvents();
            platform::waitServingEvents(5);
            platform::RelojDelPrograma().pausa(5);
            EXPECT_FALSE(evento.servido);
        }
        EXPECT_EQ(platform::Dialogs().messageBox("aviso", MsgStyle::Information, "T"), MsgAnswer::Ok);
        EXPECT_EQ(platform::Dialogs().messageBox("¿sigo?", MsgStyle::YesNo | MsgStyle::Question, QString()),
                  MsgAnswer::No);
        EXPECT_TRUE(platform::Dialogs().openFile("Abrir", QString(), QString()).isEmpty());
        EXPECT_TRUE(dialogos.shown().empty());
        // Noted for the test programs, which fail the test that asks while work is held.
        EXPECT_EQ(platform::takeDialogsShownWhileWorkHeld(), QStringList({"aviso", "¿sigo?", "Abrir"}));

        terminar(c.unidad, c.confirmar);
        EXPECT_FALSE(platform::db::HeldWork::any());
        ASSERT_EQ(dialogos.texts(), QStringList({"aviso", "¿sigo?"}));
        EXPECT_EQ(dialogos.shown()[0].style, int(MsgStyle::Information));
        EXPECT_EQ(dialogos.shown()[0].title, "T");
        EXPECT_EQ(dialogos.shown()[1].style, int(MsgStyle::Exclamation)) << "its answer was given already";
        EventoPendiente evento;
        platform::serveEvents();
        EXPECT_TRUE(evento.servido);
    }
}

// The outermost unit of the thread ends when the last of its connections' transactions and locks
// goes: another connection's transaction, or a lock by name alone, holds the messages as well.
TEST_P(TrabajoRetenidoTest, WhatWasHeldIsToldWhenTheLastUnitOfTheThreadEnds) {
    Connection otra;
    schema::createJetDatabase(otra, dir.file(QStringLiteral("Temporal.mdb")));
    otra.beginTrans();
    conexion.beginTrans();
    platform::Dialogs().messageBox("uno", MsgStyle::Exclamation, QString());
    conexion.commitTrans();
    EXPECT_TRUE(dialogos.shown().empty());
    platform::db::HeldWork::namedLockTaken();
    otra.rollbackTrans();
    EXPECT_TRUE(dialogos.shown().empty()) << "the lock by name is still held";
    platform::Dialogs().messageBox("dos", MsgStyle::Exclamation, QString());
    platform::db::HeldWork::namedLockReleased();
    EXPECT_EQ(dialogos.texts(), QStringList({"uno", "dos"}));
    EXPECT_EQ(platform::takeDialogsShownWhileWorkHeld(), QStringList({"uno", "dos"}));

    // A connection closed with its transaction open ends it too.
    conexion.beginTrans();
    platform::Dialogs().messageBox("tres", MsgStyle::Exclamation, QString());
    conexion.close();
    EXPECT_EQ(dialogos.texts().last(), "tres");
    platform::takeDialogsShownWhileWorkHeld();
}

// A scope gathers what its work asks and is not a fault; what it lets go while the thread still
// holds work waits for that work to end.
TEST_P(TrabajoRetenidoTest, AScopeReleasedInsideTheCallersTransactionLeavesItsMessagesForItsEnd) {
    conexion.beginTrans();
    {
        platform::HeldDialogs retenidos;
        platform::Dialogs().messageBox("del paso", MsgStyle::Exclamation, QString());
        EXPECT_TRUE(platform::takeDialogsShownWhileWorkHeld().isEmpty());
        retenidos.release();
    }
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(platform::takeDialogsShownWhileWorkHeld(), QStringList{"del paso"});
    conexion.rollbackTrans();
    EXPECT_EQ(dialogos.texts(), QStringList{"del paso"});
}

// A message kept while only a lock by name was held is told once the server has let the lock go:
// another terminal can take it while the box is up.
TEST_P(TrabajoRetenidoTest, WhatALockByNameKeptIsToldOnceTheServerLetItGo) {
    if (GetParam() == Base::Jet) GTEST_SKIP() << "a Jet file has no locks by name";
    Connection otra;
    testsupport::AbrirComoOtraTerminal(otra, baseMySql->databaseText());
    const QString nombre = QStringLiteral("Tramvale.Prueba.Retenido");
    QStringList libreAlMostrar;
    dialogos.onShown([&](const auto &) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT IS_FREE_LOCK(") +
                    data::BloqueoNombrado::nombreEnElServidor(otra, nombre) + QStringLiteral(")"),
                otra);
        libreAlMostrar << rs.field(0).value().toString();
    });
    {
        data::BloqueoNombrado bloqueo(conexion, nombre);
        EXPECT_TRUE(platform::db::HeldWork::any());
        platform::Dialogs().messageBox("con el bloqueo", MsgStyle::Exclamation, QString());
        EXPECT_TRUE(dialogos.shown().empty());
        bloqueo.soltar();
        EXPECT_EQ(dialogos.texts(), QStringList{"con el bloqueo"});
    }
    EXPECT_EQ(dialogos.texts(), QStringList{"con el bloqueo"});
    EXPECT_EQ(libreAlMostrar, QStringList{"1"});
    EXPECT_EQ(platform::takeDialogsShownWhileWorkHeld(), QStringList{"con el bloqueo"});
}

// Work that ends in a destructor (a lock by name, a connection closed with its transaction open),
// or while an exception unwinds, tells nothing there: what it kept is told, whole, by the code
// that next ends work, here a commit.
TEST_P(TrabajoRetenidoTest, WorkEndedByADestructorOrAnUnwindingLeavesItsMessagesToTheCodeThatEndsWork) {
    const auto terminarOtroTrabajo = [&] {
        conexion.beginTrans();
        conexion.commitTrans();
    };
    if (GetParam() == Base::MySql) {
        {
            const data::BloqueoNombrado bloqueo(conexion, QStringLiteral("Tramvale.Prueba.Destructor"));
            platform::Dialogs().messageBox("del bloqueo", MsgStyle::Exclamation, QString());
        }
        EXPECT_FALSE(platform::db::HeldWork::any());
        EXPECT_TRUE(dialogos.shown().empty());
        terminarOtroTrabajo();
        EXPECT_EQ(dialogos.texts(), QStringList{"del bloqueo"});
        dialogos.clear();
    }
    {
        Connection otra;
        otra.open(conexion.connectionString());
        otra.beginTrans();
        platform::Dialogs().messageBox("de la conexión", MsgStyle::Exclamation, QString());
    }
    EXPECT_TRUE(dialogos.shown().empty());
    try {
        empezar(Exterior::DeLaConexion);
        platform::Dialogs().messageBox("del error", MsgStyle::Exclamation, QString());
        struct DeshacerAlSalir {
            Connection &c;
            ~DeshacerAlSalir() { c.rollbackTrans(); }
        } deshacer{conexion};
        throw std::runtime_error("falla");
    } catch (const std::runtime_error &) {
        EXPECT_TRUE(dialogos.shown().empty());
    }
    terminarOtroTrabajo();
    EXPECT_EQ(dialogos.texts(), (QStringList{"de la conexión", "del error"}));
    platform::takeDialogsShownWhileWorkHeld();
}

INSTANTIATE_TEST_SUITE_P(Bases, TrabajoRetenidoTest, ::testing::Values(Base::Jet, Base::MySql),
                         datostest::nombreBase);

}  // namespace
