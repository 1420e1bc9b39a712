// Every exit of the generation run before its first voucher, with what the user sees, on SQLite and
// on the MySQL test server over the demo. Whatever the exit, the program's company and branch are
// given back and the run lists no voucher.
#include "CorridaFixture.h"
#include "platform/runtime/RuntimeErrors.h"

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

// Texts of numbered errors come from the runtime's own table, so the cases compare with what that
// table gives for the number instead of repeating its wording.
QString descripcion(long numero) {
    return platform::RuntimeErrors::error(numero).description();
}

// `preparar` alters the fixture just before the run and `esperados` is asked only after it,
// because some texts hold the path of the test's own directory. Each expected string is
// style|title|text, as `mostrados()` gives it; the title is empty in these cases.
struct Caso {
    const char *nombre;
    std::function<void(CorridaTest &)> preparar;
    std::function<QStringList(CorridaTest &)> esperados;
};

class Salidas : public CorridaTest {};

TEST_P(Salidas, EachExitShowsItsTextAndLeavesTheSessionAsItWas) {
    const std::vector<Caso> casos = {
        {"date other than today, answered No",
         [](CorridaTest &t) {
             t.v.ibxFecha = "29/11/26";
             t.dialogos.answer(MsgAnswer::No);
         },
         [](CorridaTest &) {
             // The answer No makes this question the only message: the run stops there and nothing
             // else is shown.
             return QStringList{
                 "36||La fecha de Fecha de Factura '29/11/26' difiere de la Fecha de Windows: "
                 "'30/11/26'. ¿Continua con la fecha '29/11/26'?"};
         }},
        {"origin company without selection", [](CorridaTest &t) { t.v.cboEmpresa = -1; },
         [](CorridaTest &) { return QStringList{"48||" + descripcion(5)}; }},
        {"temporary database that cannot be opened",
         [](CorridaTest &t) { t.sesion.RutaBaseTemporal = t.dir.file("falta/Temporal.mdb"); },
         [](CorridaTest &t) {
             return QStringList{"48||No se pudo encontrar el archivo '" + t.dir.file("falta/Temporal.mdb") +
                                "'."};
         }},
        {"selection that fails by number", [](CorridaTest &t) { t.v.ibxNroComprobanteTag = "x"; },
         [](CorridaTest &) { return QStringList{"48||" + descripcion(13)}; }},
        {"batch whose additional field leaves no origin",
         [](CorridaTest &t) {
             // Both batch cases turn `optUno` off and `OptVarios` on, so that the origins come
             // from `FiltroSeleccionGlobal` and not from the single number of the form.
             t.v.optUno = false;
             t.v.OptVarios = true;
             t.v.cboTipoComp = 11;
             t.v.cboSucursal = 3;
             t.v.FiltroSeleccionGlobal = {"0",        "01/11/2026", "30/11/2026", "0",
                                          "99999999", "",           "1",          "no existe"};
         },
         [](CorridaTest &) { return QStringList{"48||Debe seleccionar los comprobantes a facturar"}; }},
        {"batch without pending origins",
         [](CorridaTest &t) {
             t.v.optUno = false;
             t.v.OptVarios = true;
             // A period of January 2020 leaves no pending origin. The last two entries name no
             // additional field here, so the message differs from that of the case before: style
             // 64 instead of 48.
             t.v.FiltroSeleccionGlobal = {"0", "01/01/2020", "31/01/2020", "0", "99999999", "", "-1", ""};
         },
         [](CorridaTest &) {
             return QStringList{"64||El Comprobante que intenta facturar no existe o ya fue facturado"};
         }},
        {"review cancelled",
         [](CorridaTest &t) {
             // Cancelling is the user's own choice, so the run ends without any message and the
             // expected list is empty.
             t.v.chkRevisarArt = true;
             t.respuestaRevision = RevisionGeneracion::Cancelar;
         },
         [](CorridaTest &) { return QStringList{}; }},
        {"analysis question answered No",
         [](CorridaTest &t) {
             t.v.chkAnalisis = true;
             t.dialogos.answer(MsgAnswer::No);
         },
         [](CorridaTest &) {
             return QStringList{"36||¿ Genera las Facturas y NC 'X' correspondientes al analisis ?"};
         }},
        {"generic product missing",
         [](CorridaTest &t) {
             // The review has to be on because `alRevisar` is called from it, when the work table
             // is already filled and no voucher is written yet. The review is then accepted, so
             // the run goes on to look for the product.
             t.v.chkRevisarArt = true;
             t.alRevisar = [](platform::db::Connection &trabajo) {
                 // The doubled quote is SQL escaping: the stored code is ZZ'9. The message shows
                 // it as ZZ_9, with the quote replaced.
                 trabajo.execute("UPDATE Tramelo SET CodProdPrincipal = 'ZZ''9' WHERE Id = 2");
             };
         },
         [](CorridaTest &) {
             return QStringList{
                 "64||No se encuentra el producto generico ZZ_9 y es necesario para generar el "
                 "comprobante. Carguelo y vuelva a intentar."};
         }},
    };
    // The cases share one fixture and one database, so whatever a case sets is reset here or put
    // back at the end of the loop; a hook left from one case would act in the next.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CorridaTest &t = *this;
        dialogos.clear();
        ventana.llamadas.clear();
        revisiones.clear();
        alRevisar = nullptr;
        respuestaRevision = RevisionGeneracion::Aceptar;
        // The copy is taken before `preparar`, which may change any value of the form.
        const ValoresVentanaPrincipal inicial = v;
        const QString ruta = sesion.RutaBaseTemporal;
        caso.preparar(t);
        correr();
        EXPECT_EQ(mostrados(), caso.esperados(t));
        // The vouchers are made for the company chosen in the form, so the run works under another
        // company than the session's 7 and branch 8; both must be back after an early exit too.
        EXPECT_EQ(sesion.EmpresaActual, 7);
        EXPECT_EQ(sesion.SucursalActual, 8);
        // The list starts with a -1 that is no voucher; alone, it means that nothing was
        // generated.
        EXPECT_EQ(CorridaGeneracion::NroInternosGenerados(), std::vector<std::int32_t>{-1});
        EXPECT_TRUE(ventana.llamadas.isEmpty()) << ventana.llamadas.join(',').toStdString();
        v = inicial;
        sesion.RutaBaseTemporal = ruta;
    }
}

// The scripted answers are used in the order they are queued: the first goes to the analysis
// question, the second to the printing one.
TEST_P(Salidas, ReviewAndAnalysisComeInOrderAndTheAnalysisCustomerTakesEveryRow) {
    v.chkRevisarArt = true;
    v.chkAnalisis = true;
    v.IdClienteAnalisis = 5;
    dialogos.answer(MsgAnswer::Yes);  // generate the analysis vouchers
    dialogos.answer(MsgAnswer::No);   // no printing
    correr();
    EXPECT_EQ(revisiones, QStringList({"revision:* No se agrupa por codigo de producto", "analizar",
                                       "analisis:* Se agrupa por codigo de producto"}));
    // The work table outlives the run, so it can be read afterwards. DISTINCT giving the single
    // value 5 shows that no row kept its own customer.
    EXPECT_EQ(enTrabajo("SELECT DISTINCT idCliente FROM Tramelo"), QStringList{"5"});
}

TEST_P(Salidas, AnEarlierRunsRowsAreNeverUsed) {
    // A work table that can be neither dropped nor emptied: the run stops before reading origins.
    {
        // The block closes this connection before the run opens the same file.
        platform::db::Connection temporal;
        temporal.open(schema::jetConnectionText(sesion.RutaBaseTemporal));
        temporal.execute("DROP TABLE Tramelo");
        temporal.execute("CREATE TABLE Viejo (Numero LONG)");
        temporal.execute("INSERT INTO Viejo (Numero) VALUES (1)");
        // A view takes the table's name: SQLite refuses both DROP TABLE and DELETE on it, while a
        // SELECT would still give the old row, which the run must not take for an origin.
        temporal.execute("CREATE VIEW Tramelo AS SELECT Numero FROM Viejo");
    }
    correr();
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    EXPECT_TRUE(dialogos.shown()[0].text.contains("Tramelo"));
    EXPECT_TRUE(ventana.llamadas.isEmpty());
}

TEST_P(Salidas, ASecondRunStartsWithTheBaseColumnsAndNoRows) {
    v.chkRevisarArt = true;
    alRevisar = [](platform::db::Connection &trabajo) {
        // The extra column stays in the work table after the cancelled run, as something the
        // second run has to get rid of.
        trabajo.execute("ALTER TABLE Tramelo ADD COLUMN Selec TEXT(1)");
    };
    respuestaRevision = RevisionGeneracion::Cancelar;
    correr();
    alRevisar = [this](platform::db::Connection &trabajo) {
        platform::db::Recordset rs;
        rs.open("SELECT * FROM Tramelo", trabajo);
        columnas = rs.fieldCount();
    };
    // The second run takes another order, so rows left from the first would raise the count above
    // the two that order 102 gives. It is cancelled as well, since `respuestaRevision` is
    // unchanged.
    v.ibxNroComprobanteTag = QString::number(pedidoDemo(102));
    correr();
    EXPECT_EQ(columnas, 24);
    EXPECT_EQ(enTrabajo("SELECT COUNT(*) FROM Tramelo"), QStringList{"2"});
}

INSTANTIATE_TEST_SUITE_P(Bases, Salidas,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
