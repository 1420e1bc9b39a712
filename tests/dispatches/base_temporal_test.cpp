// The session's connection to the temporary database, which the grid of every save goes through.
#include "DespachosFixture.h"

#include "dispatches/BaseTemporalGrilla.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/ErrorState.h"
#include "support/SqliteDirecto.h"

#include <QFile>

using namespace despachostest;
using consultastest::Base;

namespace {

class BaseTemporal : public DespachosTest {
protected:
    void cargar() override {
        DespachosTest::cargar();
        despacho(1, 3, "D1");
        entrada(1, "100", 7, 0, "0", "1");
    }
    // The grid work of one save: the grid emptied, then one unit allocated per line.
    bool guardar(int lineas) {
        clsDespachos d;
        d.VaciarCrearGrillaDespachosTemporal();
        bool cubiertas = true;
        for (int i = 0; i < lineas; ++i) cubiertas = asignar(d, "1") && cubiertas;
        return cubiertas;
    }
    std::vector<std::int32_t> contadores() {
        std::vector<std::int32_t> numeros;
        for (const RenglonGrillaDespachos &r : renglones()) numeros.push_back(r.Contador);
        return numeros;
    }
    void quitarArchivo() {
        for (const char *sufijo : {"", "-wal", "-shm"}) QFile::remove(sesion.RutaBaseTemporal + sufijo);
    }
};

TEST_P(BaseTemporal, EverySaveGoesThroughOneConnectionAndNumbersItsRowsFromOne) {
    ASSERT_TRUE(guardar(3));
    EXPECT_EQ(contadores(), (std::vector<std::int32_t>{1, 2, 3}));
    const std::shared_ptr<BaseTemporalGrilla> primera = BaseTemporalGrilla::DeLaSesion();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(guardar(2));
        EXPECT_EQ(contadores(), (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(BaseTemporalGrilla::DeLaSesion(), primera);
    }
}

TEST_P(BaseTemporal, AGridOfAnotherLayoutLeftInTheFileIsMadeAnew) {
    {
        platform::db::Connection temporal;
        temporal.open(sesion.RutaBaseTemporal);
        temporal.execute("CREATE TABLE GrillaDespachos (Descripcion TEXT(255), CONTADOR COUNTER)");
        temporal.execute("INSERT INTO GrillaDespachos (Descripcion) VALUES ('de antes')");
    }
    ASSERT_TRUE(guardar(1));
    const std::vector<RenglonGrillaDespachos> filas = renglones();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].Contador, 1);
    EXPECT_EQ(filas[0].IdProducto, 7);
    EXPECT_EQ(filas[0].Importe, Currency(1000));
}

TEST_P(BaseTemporal, AFileThatChangedUnderTheConnectionIsOpenedAnew) {
    // What takes the file's place, its log and index gone with it; nothing when it just went.
    enum class Nuevo { Nada, Danado, Plantilla };
    struct Caso {
        const char *nombre;
        Nuevo nuevo;
        const char *mensaje;  // of the save that finds it; none when the save goes on in the new file
    };
    const Caso casos[] = {
        {"removed", Nuevo::Nada, "No se pudo encontrar el archivo"},
        {"replaced by a damaged file", Nuevo::Danado, "No se reconoce el formato de la base de datos."},
        {"replaced by a new one", Nuevo::Plantilla, nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        quitarArchivo();
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        ASSERT_TRUE(guardar(2));
        quitarArchivo();
        if (caso.nuevo == Nuevo::Plantilla) schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        if (caso.nuevo == Nuevo::Danado) {
            QFile archivo(sesion.RutaBaseTemporal);
            ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
            archivo.write(QByteArray(8192, 'x'));
        }
        platform::ErrorState::clear();
        if (caso.mensaje) {
            EXPECT_FALSE(guardar(1));
            EXPECT_TRUE(platform::ErrorState::description().contains(QString::fromUtf8(caso.mensaje)))
                << platform::ErrorState::description().toStdString();
            EXPECT_TRUE(dialogos.shown().empty());
            // Once the file is there again, the next save uses it.
            quitarArchivo();
            schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        }
        ASSERT_TRUE(guardar(1));
        EXPECT_EQ(contadores(), (std::vector<std::int32_t>{1}));
    }
}

TEST_P(BaseTemporal, AllocationsShareOneCommitGivenBeforeTheNoStockQuestion) {
    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    d.ComenzarCargaGrilla();
    ASSERT_TRUE(asignar(d, "1"));
    EXPECT_TRUE(grilla().empty());  // not committed yet
    // While the question waits, the rows so far are committed and the file is free to write.
    std::size_t filasAlPreguntar = 0;
    bool escrito = false;
    dialogos.onShown([&](const platform::ScriptedDialogService::Shown &) {
        filasAlPreguntar = grilla().size();
        platform::db::Connection otra;
        otra.open(sesion.RutaBaseTemporal);
        testsupport::esperaDeOcupado(otra, 100);
        try {
            otra.execute("INSERT INTO RemitosVentaEnProcesoDeFacturacion (NroInterno) VALUES (1)");
            escrito = true;
        } catch (const platform::VbError &) {
            platform::ErrorState::clear();
        }
    });
    dialogos.answer(platform::MsgAnswer::Retry);
    EXPECT_FALSE(asignar(d, "1000"));
    EXPECT_EQ(filasAlPreguntar, 2u);
    EXPECT_TRUE(escrito);
    // After Retry the next allocations share a commit again.
    EXPECT_TRUE(d.AgregarRegistroAGrillaDespachos("otra", Currency(1), 1, "D1", "HER001", {}, {}, {}, 7, 1));
    EXPECT_EQ(grilla().size(), 2u);
    EXPECT_TRUE(d.TerminarCargaGrilla());
    EXPECT_EQ(grilla().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Bases, BaseTemporal, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
