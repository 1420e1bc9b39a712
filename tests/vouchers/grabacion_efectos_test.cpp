#include "data/ProtocoloNumeracion.h"
#include "dispatches/DespachosFixture.h"

#include "data/BloqueoNombrado.h"
#include "data/LecturasFijas.h"
#include "data/TransaccionAnidada.h"
#include "dispatches/BaseTemporalGrilla.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/HeldWork.h"
#include "platform/db/ServerAnswers.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/dialogs/HeldWorkDialogs.h"
#include "platform/runtime/Clock.h"
#include "support/AvisoRegistrado.h"
#include "support/FalloInyectado.h"
#include "support/NombrePropio.h"
#include "support/SqlCapture.h"
#include "taxes/clsRetencionesPercepcionesIIBB.h"
#include "vouchers/BloqueoSerie.h"
#include "vouchers/clsComprobantes.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTimer>
#include <map>
#include <optional>

namespace {

using consultastest::Base;
using despachostest::cur;
using platform::Currency;

// A sale on credit of customer 1 (perceived in the city) of three lines: product 7 (by dispatch:
// 6 units left in an older dispatch, 20 in a newer one), product 8 (no dispatches) and product 9
// (moves no stock, no dispatches), written with the effects of every step.
class GrabacionEfectosTest : public despachostest::DespachosTest {
protected:
    void cargar() override {
        DespachosTest::cargar();
        sesion.ModulosActivos.set(61, true);
        sesion.ModulosActivos.set(16, true);
        sesion.IdUsuarioActual = 7;
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
        // A database this build numbered on before: the saves commit nothing else.
        data::ProtocoloNumeracion::Comprobar(*conexion);
        ejecutar(
            {"INSERT INTO Clientes (IdCliente, Empresa, Numero, Nombre, IVA_Tipo, CUIT) VALUES (1, 1, "
             "'1042', "
             "'LOPEZ HNOS', 0, '27-11111111-1')",
             "INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (2, 'Ciudad', 1, 'C')",
             "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Min, "
             "Percepcion_Default) VALUES (1, 2, 'S', NULL, 0, 1)",
             "INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (1, 2, 0, 'S')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos, BajaStock) VALUES "
             "(8, 1, 'CLA002', 'Clavos', 'N', 'S')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos, BajaStock) VALUES "
             "(9, 1, 'SRV003', 'Flete', 'N', 'N')"});
        despacho(1, 2, "D-1");
        entrada(1, "6");
        despacho(2, 5, "D-2");
        entrada(2, "20");
    }

    void linea(int producto, const char *cantidad, const char *precio, const char *detalle) {
        const std::int16_t i = c.AddItem(producto, 0);
        clsComprobantesItems &item = *c.items(i);
        item.Cantidad = cur(cantidad);
        item.PRECIO = cur(precio);
        item.Detalle = QString::fromUtf8(detalle);
        item.IVAVentas = Currency(21);
    }
    void venta(int tipo = 1, int condicion = 2) {
        c.Clear();
        c.Tipo = tipo;
        c.setLetra(QStringLiteral("A"));
        c.Boca = 3;
        c.IdCliente = 1;
        c.CondicionVenta = condicion;
        c.Fecha = c.Vencimiento = QDateTime(QDate(2026, 11, 20), QTime(0, 0));
        linea(7, "10", "100", "Martillo");
        linea(8, "2", "50", "Clavos");
        linea(9, "1", "30", "Flete");
    }
    std::int32_t guardar(std::int16_t itemsPorComprobante) {
        argumentos.ItemsporComprobante = itemsPorComprobante;
        argumentos.NroInternosGenerados = &generados;
        return c.SaveComprobante(*conexion, argumentos);
    }

    long long contar(const QString &sql) { return consultar(sql).toLongLong(); }
    QString texto(const QString &sql) { return consultar(sql).toString(); }
    Currency monto(const QString &sql) { return platform::CCur(consultar(sql)); }
    long long nada() {
        long long filas = 0;
        for (const char *tabla : {"Facturas", "Facturas_Articulos", "CtaCte", "DespachosSalidas", "Caja",
                                  "PercepcionesProvincias"})
            filas += contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla));
        return filas;
    }
    Currency percepcionDe(const char *neto) {
        Currency total;
        clsRetencionesPercepcionesIIBB().CalcularPercepcionesProvincias(1, cur(neto), total);
        return total;
    }
    QString ruta() { return dir.file(QStringLiteral("SS.mdb")); }

    clsComprobantes c;
    ArgumentosGrabacion argumentos;
    std::vector<std::int32_t> generados;
};

TEST_P(GrabacionEfectosTest, AVoucherCutInTwoCarriesEveryEffectOfItsOwnLines) {
    venta();

    const std::int32_t ultimo = guardar(2);

    ASSERT_EQ(generados.size(), 2u);
    const std::int32_t v1 = generados[0];
    const std::int32_t v2 = generados[1];
    EXPECT_EQ(ultimo, v2);
    // The first output voucher: the dispatched product in its two dispatches, then the product
    // without dispatches, from the line list.
    platform::db::Recordset rs;
    rs.open(
        QStringLiteral("SELECT IdProducto, Cantidad, Importe, Alic_IVA, GNE, Detalle FROM Facturas_Articulos "
                       "WHERE NroInterno = %1 ORDER BY Id")
            .arg(v1),
        *conexion);
    struct Fila {
        int producto;
        const char *cantidad;
        const char *importe;
    };
    const std::vector<Fila> esperadas{{7, "6", "600"}, {7, "4", "400"}, {8, "2", "100"}};
    for (const Fila &f : esperadas) {
        ASSERT_FALSE(rs.EOF_()) << f.producto;
        EXPECT_EQ(rs.value("IdProducto").toInt(), f.producto);
        EXPECT_EQ(platform::CCur(rs.value("Cantidad")), cur(f.cantidad)) << f.producto;
        EXPECT_EQ(platform::CCur(rs.value("Importe")), cur(f.importe)) << f.producto;
        EXPECT_EQ(platform::CCur(rs.value("Alic_IVA")), Currency(21)) << f.producto;
        EXPECT_EQ(rs.value("GNE").toString(), "G");
        rs.moveNext();
    }
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(contar(QStringLiteral(
                         "SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = %1 AND IdProducto = 9")
                         .arg(v2)),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = %1").arg(v2)),
              1);
    EXPECT_TRUE(
        texto(QStringLiteral("SELECT Detalle FROM Facturas_Articulos WHERE NroInterno = %1 AND Cantidad = 6")
                  .arg(v1))
            .startsWith("Martillo ["));
    // Exits only for the rows the first voucher wrote, none for the second.
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM DespachosSalidas WHERE IdFacturaSalida = %1").arg(v1)),
        2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DespachosSalidas"), 2);
    EXPECT_EQ(monto(QStringLiteral("SELECT Cantidad FROM DespachosSalidas WHERE IdDespachos = 1")), cur("6"));
    EXPECT_EQ(monto(QStringLiteral("SELECT Cantidad FROM DespachosSalidas WHERE IdDespachos = 2")), cur("4"));
    // Totals, split and perception of each, and the current account at the final total.
    struct Totales {
        std::int32_t nro;
        const char *neto;
        const char *iva;
    };
    for (const Totales &t : {Totales{v1, "1100", "231"}, Totales{v2, "30", "6,3"}}) {
        const QString donde = QStringLiteral(" FROM Facturas WHERE NroInterno = %1").arg(t.nro);
        const Currency percepcion = percepcionDe(t.neto);
        EXPECT_GT(percepcion, Currency()) << t.nro;
        EXPECT_EQ(monto("SELECT ImpNeto" + donde), cur(t.neto)) << t.nro;
        EXPECT_EQ(monto("SELECT ImpIVA" + donde), cur(t.iva)) << t.nro;
        EXPECT_EQ(monto("SELECT PercepcionIIBB" + donde), percepcion) << t.nro;
        EXPECT_EQ(monto("SELECT MontoComprobante" + donde), cur(t.neto) + cur(t.iva) + percepcion) << t.nro;
        EXPECT_EQ(
            contar(QStringLiteral("SELECT COUNT(*) FROM CtaCte WHERE Operacion = 'DC' AND IdFactura = %1")
                       .arg(t.nro)),
            1);
        EXPECT_EQ(monto(QStringLiteral("SELECT Debe FROM CtaCte WHERE IdFactura = %1").arg(t.nro)),
                  monto("SELECT MontoComprobante" + donde))
            << t.nro;
    }
    EXPECT_FALSE(c.m_blnCancelarSinStock);
}

// Each output voucher asks for its options (the VAT switch, the dispatch options, the
// perception's) from one read of their row; its totals read the perception's rows once.
TEST_P(GrabacionEfectosTest, TheOptionsRowIsReadOncePerSave) {
    venta();
    std::map<QString, int> lecturas;
    const QRegularExpression tabla(QStringLiteral("\\bFROM (\\w+)"));
    conexion->setStatementHook([&](const QString &sql) {
        const auto m = tabla.match(sql);
        if (sql.trimmed().startsWith(QStringLiteral("SELECT")) && m.hasMatch()) ++lecturas[m.captured(1)];
    });
    ASSERT_GT(guardar(-1), 0);
    conexion->setStatementHook({});
    EXPECT_EQ(lecturas["Opciones"], 1);
    // The province and its parameters come with the customer's links.
    EXPECT_EQ(lecturas["ParametrosIIBB"], 0);
    EXPECT_EQ(lecturas["Provincias"], 0);
    EXPECT_EQ(lecturas["PercepcionesProvincias"], 0);
    EXPECT_EQ(lecturas["TablaRetencionIIBB_PciaBsAs"], 1);
    EXPECT_EQ(lecturas["ClientesProvIIBB"], 1);
    EXPECT_GT(monto(QStringLiteral("SELECT PercepcionIIBB FROM Facturas")), Currency(0));
}

TEST_P(GrabacionEfectosTest, ACancelAtTheNoStockQuestionLeavesNothingAndReachesTheCaller) {
    venta();
    c.items(0)->Cantidad = cur("100");  // 26 in the dispatches
    dialogos.answer(platform::MsgAnswer::Cancel);

    const std::int32_t resultado = guardar(-1);

    EXPECT_TRUE(c.m_blnCancelarSinStock);
    EXPECT_NE(resultado, -1);
    EXPECT_EQ(nada(), 0);
}

TEST_P(GrabacionEfectosTest, AFailureInAnyStepLeavesNothingWritten) {
    struct Caso {
        const char *evento;
        const char *tabla;
        int condicion;
        std::vector<int> respuestas;
    };
    const Caso casos[] = {
        {"INSERT", "Facturas", 2, {}},           {"INSERT", "Caja", 0, {}},
        {"INSERT", "Facturas_Articulos", 2, {}}, {"INSERT", "CtaCte", 2, {platform::MsgAnswer::Cancel}},
        {"INSERT", "DespachosSalidas", 2, {}},
    };
    for (const Caso &caso : casos) {
        venta(1, caso.condicion);
        testsupport::hacerFallar(*conexion, ruta(), caso.evento, caso.tabla);
        for (int r : caso.respuestas) dialogos.answer(r);
        std::int32_t resultado = 0;
        try {
            resultado = guardar(-1);
        } catch (const platform::VbError &) {
            resultado = -1;  // an error that reaches the caller, after the rollback
        }
        EXPECT_EQ(resultado, -1) << caso.evento << " " << caso.tabla;
        EXPECT_EQ(nada(), 0) << caso.evento << " " << caso.tabla;
        testsupport::dejarDeFallar(*conexion, ruta());
        generados.clear();
        dialogos.clear();
    }
}

// The last sale price of each product sold, the later line's where a product is sold twice, and
// the product stamped as changed by the user, whichever path wrote the lines.
TEST_P(GrabacionEfectosTest, EachProductKeepsThePriceOfItsLastLine) {
    ejecutar(
        {"INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (8, 0, "
         "'1')",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (9, 0, "
         "'1')"});
    for (const bool porDespachos : {true, false}) {
        sesion.ModulosActivos.set(61, porDespachos);
        ejecutar({"UPDATE ProductosCombinacionesCabecera SET PrecioUltimaVenta = 1",
                  "UPDATE Productos SET UserMOD = 0, FechaMOD = NULL"});
        venta();
        linea(8, "1", "40", "Clavos sueltos");
        linea(9, "1", "35", "Flete");
        linea(8, "1", "45", "Clavos en caja");

        ASSERT_GT(guardar(-1), 0) << porDespachos;

        for (const auto &[producto, precio] : {std::pair{7, "100"}, {8, "45"}, {9, "35"}}) {
            const QString donde = QStringLiteral(" WHERE IdProducto = %1").arg(producto);
            EXPECT_EQ(monto("SELECT PrecioUltimaVenta FROM ProductosCombinacionesCabecera" + donde),
                      cur(precio))
                << producto << " " << porDespachos;
            EXPECT_EQ(contar("SELECT UserMOD FROM Productos" + donde), 7) << producto << " " << porDespachos;
            EXPECT_EQ(contar("SELECT COUNT(*) FROM Productos" + donde + " AND FechaMOD IS NOT NULL"), 1)
                << producto << " " << porDespachos;
        }
        generados.clear();
    }
}

// The exits already recorded count once for every line of the product, each combination draws on
// its own entries, and a second line of a product takes what the first left.
TEST_P(GrabacionEfectosTest, LinesOfOneProductShareTheStockLeftInItsDispatches) {
    salida(1, "4");         // 2 of the older dispatch's 6 are left
    entrada(1, "5", 7, 1);  // combination 1 in the older dispatch only
    venta();
    c.Clear();
    c.Tipo = 1;
    c.setLetra(QStringLiteral("A"));
    c.Boca = 3;
    c.IdCliente = 1;
    c.CondicionVenta = 2;
    c.Fecha = c.Vencimiento = QDateTime(QDate(2026, 11, 20), QTime(0, 0));
    for (const auto &[combinacion, cantidad] : {std::pair{0, "3"}, {1, "4"}, {0, "5"}}) {
        clsComprobantesItems &item = *c.items(c.AddItem(7, combinacion));
        item.Cantidad = cur(cantidad);
        item.PRECIO = cur("10");
        item.Detalle = QStringLiteral("Martillo");
        item.IVAVentas = Currency(21);
    }

    const std::int32_t nro = guardar(-1);

    ASSERT_GT(nro, 0);
    struct Salida {
        int despacho;
        int combinacion;
        const char *cantidad;
    };
    const auto donde = [nro](int despacho, int combinacion) {
        return QStringLiteral(
                   " FROM DespachosSalidas WHERE IdFacturaSalida = %1 AND IdDespachos = %2 AND "
                   "IdCombinacion = %3")
            .arg(nro)
            .arg(despacho)
            .arg(combinacion);
    };
    for (const Salida &e : {Salida{1, 0, "2"}, Salida{2, 0, "6"}, Salida{1, 1, "4"}})
        EXPECT_EQ(monto("SELECT SUM(Cantidad)" + donde(e.despacho, e.combinacion)), cur(e.cantidad))
            << e.despacho << "/" << e.combinacion;
    EXPECT_EQ(contar("SELECT COUNT(*)" + donde(2, 1)), 0);
    EXPECT_EQ(
        monto(QStringLiteral("SELECT SUM(Cantidad) FROM Facturas_Articulos WHERE NroInterno = %1").arg(nro)),
        cur("12"));
}

// A voucher's grid rows are marked as its own in one statement of the temporary database, read
// from what the save wrote there; its exits go in one insert on a server, and on a Jet file under
// one read of the highest id, written whole in one insert. The lines and exits are those the rows
// give one by one.
TEST_P(GrabacionEfectosTest, AVoucherMarksItsGridRowsAndWritesItsExitsTogether) {
    const bool servidor = GetParam() == Base::MySql;
    ejecutar(
        {"INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos, BajaStock) VALUES "
         "(10, 1, 'TOR010', 'Tornillo', 'S', 'S')",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (10, 0, "
         "'1')"});
    entrada(1, "10", 10, 0, "0", "2");
    venta();
    linea(10, "3", "20", "Tornillo");
    linea(7, "1", "100", "Martillo");

    testsupport::SqlCapture captura(*conexion);
    testsupport::SqlCapture temporal(BaseTemporalGrilla::DeLaSesion()->conexion);
    const std::int32_t nro = guardar(-1);

    ASSERT_GT(nro, 0);
    EXPECT_EQ(captura.containing("INSERT INTO DespachosSalidas").size(), 1);
    EXPECT_EQ(captura.containing("MAX(IdDespachoSalida)").size(), servidor ? 0 : 1);
    EXPECT_TRUE(captura.containing("UPDATE DespachosSalidas").isEmpty());
    EXPECT_EQ(temporal.containing("UPDATE GrillaDespachos").size(), 1);
    EXPECT_TRUE(temporal.containing("SELECT * FROM GrillaDespachos").isEmpty());

    platform::db::Recordset rs;
    rs.open(
        QStringLiteral("SELECT Detalle FROM Facturas_Articulos WHERE NroInterno = %1 ORDER BY Id").arg(nro),
        *conexion);
    QStringList detalles;
    for (; !rs.EOF_(); rs.moveNext()) detalles << rs.value("Detalle").toString();
    EXPECT_EQ(detalles, (QStringList{"Martillo [D-1]", "Martillo [D-2] ", "Clavos", "Flete",
                                     "Tornillo [Brasil - D-1] ", "Martillo [D-2] "}));
    rs.close();
    rs.open(QStringLiteral("SELECT IdDespachos, IdProducto, Cantidad, OnEdit, NumeroDespacho FROM "
                           "DespachosSalidas WHERE IdFacturaSalida = %1 ORDER BY IdDespachoSalida")
                .arg(nro),
            *conexion);
    QStringList salidas;
    for (; !rs.EOF_(); rs.moveNext())
        salidas << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(rs.value("IdDespachos").toInt())
                       .arg(rs.value("IdProducto").toInt())
                       .arg(platform::CCur(rs.value("Cantidad")).toString(), rs.value("OnEdit").toString(),
                            rs.value("NumeroDespacho").toString());
    EXPECT_EQ(salidas, (QStringList{"1/7/6/S/D-1", "2/7/4/S/D-2", "1/10/3/S/D-1", "2/7/1/S/D-2"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DespachosSalidas WHERE OnEdit = 'N'"), 0);
}

// A last price that cannot be written passes over on the dispatch path, as every hook of a grid
// row does, and takes the voucher back on the path of the line list.
TEST_P(GrabacionEfectosTest, ALastPriceThatCannotBeWrittenFollowsItsLinePath) {
    struct Caso {
        bool porDespachos;
        bool grabado;
    };
    for (const Caso caso : {Caso{true, true}, Caso{false, false}}) {
        sesion.ModulosActivos.set(61, caso.porDespachos);
        venta();
        testsupport::hacerFallar(*conexion, ruta(), "UPDATE", "ProductosCombinacionesCabecera");
        std::int32_t resultado = 0;
        try {
            resultado = guardar(-1);
        } catch (const platform::VbError &) {
            resultado = -1;
        }
        testsupport::dejarDeFallar(*conexion, ruta());
        EXPECT_EQ(resultado > 0, caso.grabado) << caso.porDespachos;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas"), caso.grabado ? 1 : 0) << caso.porDespachos;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas_Articulos"), caso.grabado ? 4 : 0)
            << caso.porDespachos;
        ejecutar({"DELETE FROM Facturas_Articulos", "DELETE FROM Facturas", "DELETE FROM CtaCte",
                  "DELETE FROM DespachosSalidas", "DELETE FROM PercepcionesProvincias"});
        generados.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, GrabacionEfectosTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// Counts what a save makes durable on the connection: each outermost commit, and each write that
// runs outside a transaction (a commit of its own).
class Confirmaciones {
public:
    explicit Confirmaciones(platform::db::Connection &conexion) : m_conexion(conexion) {
        conexion.setCommitHook([this](bool exterior) { m_total += exterior ? 1 : 0; });
        conexion.setStatementHook([this](const QString &sql) {
            static const QRegularExpression escritura(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
            if (!m_conexion.inTransaction() && escritura.match(sql).hasMatch()) ++m_total;
        });
    }
    ~Confirmaciones() {
        m_conexion.setCommitHook({});
        m_conexion.setStatementHook({});
    }
    int total() const { return m_total; }

private:
    platform::db::Connection &m_conexion;
    int m_total = 0;
};

class UnaConfirmacionTest : public GrabacionEfectosTest {
protected:
    void SetUp() override {
        GrabacionEfectosTest::SetUp();
        if (IsSkipped()) return;
        ejecutar(
            {"INSERT INTO xNumeradores (LockedText, Numerador, Empresa, Sucursal) VALUES ('FAC-A-0003', 5, "
             "1, 1)"});
    }
    void ventaCompleta() {
        venta();
        c.MultiProposito = true;
        argumentos.DomicilioEntrega = QStringLiteral("Belgrano 250");
    }
    long long contador() { return contar("SELECT Numerador FROM xNumeradores"); }
    long long domicilios(std::int32_t nro) {
        return contar(
            QStringLiteral("SELECT COUNT(*) FROM DomiciliosEntrega WHERE NroInterno = %1 AND Domicilio = "
                           "'Belgrano 250' AND Tabla = 'F'")
                .arg(nro));
    }
    long long numeroDe(std::int32_t nro) {
        return contar(QStringLiteral("SELECT Numero FROM Facturas WHERE NroInterno = %1").arg(nro));
    }
};

// The counter, the totals with the perception and the address are written with the voucher, in
// its one commit.
TEST_P(UnaConfirmacionTest, EachOutputVoucherIsCommittedOnceWithAllItsEffects) {
    ventaCompleta();
    int confirmaciones = 0;
    {
        Confirmaciones cuenta(*conexion);
        ASSERT_GT(guardar(2), 0);
        confirmaciones = cuenta.total();
    }
    ASSERT_EQ(generados.size(), 2u);
    EXPECT_EQ(confirmaciones, 2);
    EXPECT_EQ(contador(), numeroDe(generados[1]));
    EXPECT_EQ(numeroDe(generados[1]), numeroDe(generados[0]) + 1);
    EXPECT_EQ(domicilios(generados[0]), 0);
    EXPECT_EQ(domicilios(generados[1]), 1);
    for (const std::int32_t nro : generados) {
        const QString donde = QStringLiteral(" FROM Facturas WHERE NroInterno = %1").arg(nro);
        const Currency percepcion = monto("SELECT PercepcionIIBB" + donde);
        EXPECT_GT(percepcion, Currency()) << nro;
        EXPECT_EQ(
            monto(QStringLiteral("SELECT SUM(IIBB) FROM PercepcionesProvincias WHERE IdComprobante = %1")
                      .arg(nro)),
            percepcion)
            << nro;
        EXPECT_EQ(monto("SELECT MontoComprobante" + donde),
                  monto("SELECT ImpNeto" + donde) + monto("SELECT ImpIVA" + donde) + percepcion)
            << nro;
        EXPECT_EQ(monto(QStringLiteral("SELECT Debe FROM CtaCte WHERE IdFactura = %1").arg(nro)),
                  monto("SELECT MontoComprobante" + donde))
            << nro;
    }
    EXPECT_FALSE(conexion->inTransaction());
}

// A failing counter, totals, perception or address is passed over as before: the voucher stays
// written with every other effect, still in one commit.
TEST_P(UnaConfirmacionTest, AFailingEffectUndoesOnlyItselfAndTheVoucherStays) {
    struct Caso {
        const char *evento;
        const char *tabla;
        bool contador, totales, percepcion, domicilio;
        size_t mensajes;
    };
    const Caso casos[] = {
        {"UPDATE", "xNumeradores", false, true, true, true, 0},
        {"UPDATE", "Facturas", true, false, false, true, 1},
        {"INSERT", "PercepcionesProvincias", true, true, false, true, 0},
        {"INSERT", "DomiciliosEntrega", true, true, true, false, 1},
    };
    const Currency netoMasIva = cur("1130") + cur("237,3");
    for (const Caso &caso : casos) {
        const std::string nombre = std::string(caso.evento) + " " + caso.tabla;
        ventaCompleta();
        testsupport::hacerFallar(*conexion, ruta(), caso.evento, caso.tabla);
        std::int32_t nro = 0;
        int confirmaciones = 0;
        {
            Confirmaciones cuenta(*conexion);
            nro = guardar(-1);
            confirmaciones = cuenta.total();
        }
        testsupport::dejarDeFallar(*conexion, ruta());
        ASSERT_GT(nro, 0) << nombre;
        EXPECT_EQ(generados, std::vector<std::int32_t>{nro}) << nombre;
        EXPECT_EQ(confirmaciones, 1) << nombre;
        EXPECT_EQ(dialogos.shown().size(), caso.mensajes) << nombre;
        const QString donde = QStringLiteral(" WHERE NroInterno = %1").arg(nro);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas_Articulos" + donde), 4) << nombre;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM DespachosSalidas"), 2) << nombre;
        EXPECT_EQ(contador(), caso.contador ? numeroDe(nro) : 5) << nombre;
        EXPECT_EQ(domicilios(nro), caso.domicilio ? 1 : 0) << nombre;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PercepcionesProvincias"), caso.percepcion ? 1 : 0) << nombre;
        const Currency percepcion = caso.percepcion ? percepcionDe("1130") : Currency();
        EXPECT_EQ(monto("SELECT PercepcionIIBB FROM Facturas" + donde), percepcion) << nombre;
        if (caso.totales)
            EXPECT_EQ(monto("SELECT ImpNeto FROM Facturas" + donde), cur("1130")) << nombre;
        else
            EXPECT_TRUE(consultar("SELECT ImpNeto FROM Facturas" + donde).isNull()) << nombre;
        // The current account gets the final total whenever it was worked out.
        EXPECT_EQ(monto(QStringLiteral("SELECT Debe FROM CtaCte WHERE IdFactura = %1").arg(nro)),
                  netoMasIva + percepcion)
            << nombre;
        ejecutar({"DELETE FROM Facturas_Articulos", "DELETE FROM Facturas", "DELETE FROM CtaCte",
                  "DELETE FROM DespachosSalidas", "DELETE FROM PercepcionesProvincias",
                  "DELETE FROM DomiciliosEntrega", "UPDATE xNumeradores SET Numerador = 5"});
        generados.clear();
        dialogos.clear();
    }
}

// A deadlock makes the server end the transaction of the voucher: whatever effect met it, the
// voucher is not reported written, and nothing after it is written outside the transaction.
TEST_P(UnaConfirmacionTest, ATransactionTheServerEndedNeverReportsAWrittenVoucher) {
    const char *sentencias[] = {"UPDATE Xnumeradores",
                                "MontoComprobante =", "INSERT INTO PercepcionesProvincias",
                                "INSERT INTO DomiciliosEntrega"};
    for (const char *sentencia : sentencias) {
        ventaCompleta();
        bool terminada = false;
        conexion->setStatementHook([&](const QString &sql) {
            if (terminada || !sql.contains(QLatin1String(sentencia), Qt::CaseInsensitive)) return;
            terminada = true;
            conexion->driver().execute(QStringLiteral("ROLLBACK"));
            throw platform::VbError(
                platform::db::ErrorCode::ProviderFailure,
                QString::fromUtf8(platform::db::ErrorCode::LockedText) +
                    QStringLiteral(" (Deadlock found when trying to get lock; try restarting "
                                   "transaction)"));
        });
        QString falla;
        std::int32_t nro = 0;
        try {
            nro = guardar(-1);
        } catch (const platform::VbError &e) {
            falla = e.description();
        }
        conexion->setStatementHook({});
        EXPECT_TRUE(terminada) << sentencia;
        EXPECT_EQ(nro, 0) << sentencia;
        EXPECT_TRUE(falla.contains(QLatin1String("Deadlock found"))) << sentencia;
        EXPECT_TRUE(generados.empty()) << sentencia;
        EXPECT_EQ(nada(), 0) << sentencia;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM DomiciliosEntrega"), 0) << sentencia;
        EXPECT_EQ(contador(), 5) << sentencia;
        EXPECT_FALSE(conexion->inTransaction()) << sentencia;
        generados.clear();
        dialogos.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, UnaConfirmacionTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// A voucher's header, cash and current-account rows are written once with their final amounts,
// and nothing it has just written is read back: the rows stay those the read-back gave.
class EscrituraUnicaTest : public GrabacionEfectosTest {
protected:
    // The rows of a query as text: money at four decimals, dates to the minute, Null as "-".
    QStringList filas(const QString &sql, const QString &tipos) {
        QStringList resultado;
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        for (; !rs.EOF_(); rs.moveNext()) {
            QStringList columnas;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.field(i).value();
                if (v.isNull())
                    columnas << QStringLiteral("-");
                else if (tipos[i] == QLatin1Char('m'))
                    columnas << QString::number(platform::CCur(v).toDouble(), 'f', 4);
                else if (tipos[i] == QLatin1Char('n'))
                    columnas << QString::number(v.toLongLong());
                else if (tipos[i] == QLatin1Char('f'))
                    columnas << platform::CDate(v).toString(QStringLiteral("yyyy-MM-dd"));
                else
                    columnas << v.toString();
            }
            resultado << columnas.join(QLatin1Char('|'));
        }
        return resultado;
    }
    // Every stored row of the save, the row ids counted from the voucher's.
    QStringList guardado(std::int32_t nro) {
        const QString n = QString::number(nro);
        QStringList r;
        r << filas(
            "SELECT NroInterno - " + n +
                ", Tipo, Letra, Boca, Numero, IdCliente, condicion, Fecha, "
                "Moneda, MonedaCotizacion, DescuentoPorc, RecargoPorc, PercepcionIIBB, PercepcionIVA, "
                "ImpuestosInternos, ConceptosNoGrav, OtrosImpuestos, MontoComprobante, ImpTributos, ImpIVA, "
                "ImpNoGravado, ImpExento, ImpNeto FROM Facturas ORDER BY NroInterno",
            "nnsnnnnfnmmmmmmmmmmmmmm");
        r << filas(
            "SELECT IdFactura - " + n +
                ", Empresa, Sucursal, Fecha, IdCuenta, Concepto, Ingresos, "
                "Egresos, Tipo, IdCobroPago, IdMedioPago, IdVendedor, Moneda, CotizacionMoneda, NroCaja, "
                "UserALTA, UserMOD FROM Caja ORDER BY CodCaja",
            "nnnfnsmmsnnnnmnnn");
        r << filas("SELECT IdFactura - " + n +
                       ", IdCliente, Operacion, Fecha, Empresa, Sucursal, FechaDeuda, "
                       "FechaVencimiento, Cuota, IdFactura2, IdCobroPago, IdCobroPago2, Debe, Haber, Obs, "
                       "InteresMonto, Anulado, SaldoInicial, Moneda, MonedaCotizacion FROM CtaCte ORDER BY "
                       "IdCtaCte",
                   "nnsfnnffnnnnmmsmssnm");
        r << filas("SELECT IdComprobante - " + n +
                       ", IdProvincia, Tipo, CuentaContable, IIBB FROM "
                       "PercepcionesProvincias ORDER BY IdComprobante, IdProvincia",
                   "nnnsm");
        return r;
    }
    void limpiar() {
        ejecutar({"DELETE FROM Facturas_Articulos", "DELETE FROM Facturas", "DELETE FROM CtaCte",
                  "DELETE FROM Caja", "DELETE FROM DespachosSalidas", "DELETE FROM PercepcionesProvincias",
                  "DELETE FROM DomiciliosEntrega"});
        generados.clear();
        dialogos.clear();
    }
};

TEST_P(EscrituraUnicaTest, ACashAndACreditSaleWithPerceptionStoreTheRowsTheReadBackGave) {
    struct Caso {
        int condicion;
        QStringList filas;
    };
    // As the save stored them when it read the voucher back for its totals.
    const Caso casos[] = {
        {0,
         {"0|1|A|3|1|1|0|2026-11-20|1|1.0000|0.0000|0.0000|11.3000|0.0000|0.0000|0.0000|-|1378.6000|11.3000|"
          "237.3000|0.0000|0.0000|1130.0000",
          "0|1|1|2026-11-20|1|F/V A 0003-00000001 - Cliente : LOPEZ HNOS (1042)|1378.6000|0.0000|A|-1|0|0|1|"
          "1.0000|0|7|7",
          "0|2|1||11.3000"}},
        {2,
         {"0|1|A|3|1|1|2|2026-11-20|1|1.0000|0.0000|0.0000|11.3000|0.0000|0.0000|0.0000|-|1378.6000|11.3000|"
          "237.3000|0.0000|0.0000|1130.0000",
          "0|1|DC|2026-11-20|1|1|2026-11-20|2026-11-20|1|0|0|0|1378.6000|0.0000||0.0000|N|-|1|1.0000",
          "0|2|1||11.3000"}},
    };
    for (const Caso &caso : casos) {
        venta(1, caso.condicion);
        const std::int32_t nro = guardar(-1);
        ASSERT_GT(nro, 0) << caso.condicion;
        EXPECT_EQ(guardado(nro), caso.filas) << caso.condicion << "\n"
                                             << guardado(nro).join("\n").toStdString();
        EXPECT_TRUE(dialogos.shown().empty()) << caso.condicion;
        limpiar();
    }
}

// Saved through another connection of the same database, the voucher's effects follow its commit:
// its cash movement, written with the voucher, is still brought to the total with the perception.
TEST_P(EscrituraUnicaTest, ACashSaleThroughAnotherConnectionGetsItsCashRowAtTheFinalTotal) {
    // A Jet file's key is the highest plus one and is looked up anyway; only a server key is fresh.
    if (GetParam() != Base::MySql) GTEST_SKIP() << "clave nueva del servidor";
    platform::db::Connection otra;
    otra.open(baseMySql->databaseText());
    venta(1, 0);
    argumentos.ItemsporComprobante = -1;
    argumentos.NroInternosGenerados = &generados;
    const std::int32_t nro = c.SaveComprobante(otra, argumentos);
    ASSERT_GT(nro, 0);
    const QString n = QString::number(nro);
    EXPECT_EQ(monto("SELECT MontoComprobante FROM Facturas WHERE NroInterno = " + n).toDouble(), 1378.6);
    EXPECT_EQ(monto("SELECT Ingresos FROM Caja WHERE IdFactura = " + n).toDouble(), 1378.6);
}

// What a save sends for its totals: the header, the lines and the current account are not read
// back, and the cash movement is written once; on the server, a new voucher's key needs no look-up
// for earlier cash or current-account rows.
TEST_P(EscrituraUnicaTest, ASaveReadsBackNothingItHasJustWritten) {
    const bool servidor = GetParam() == Base::MySql;
    for (const int condicion : {0, 2}) {
        venta(1, condicion);
        QStringList sentencias;
        {
            testsupport::SqlCapture captura(*conexion);
            ASSERT_GT(guardar(-1), 0) << condicion;
            sentencias = captura.statements();
        }
        const auto veces = [&](const char *texto) {
            return sentencias.filter(QLatin1String(texto), Qt::CaseInsensitive).size();
        };
        const std::string todas = sentencias.join('\n').toStdString();
        EXPECT_EQ(veces("SELECT Letra, Tipo"), 0) << condicion << todas;
        EXPECT_EQ(veces("SELECT GNE, Importe, Alic_IVA FROM Facturas_Articulos"), 0) << condicion << todas;
        // Without a cash movement of its own, a key used before may still have one to update.
        EXPECT_EQ(veces("UPDATE Caja"), !servidor && condicion != 0 ? 1 : 0) << condicion << todas;
        EXPECT_EQ(veces("INSERT INTO Caja"), condicion == 0 ? 1 : 0) << condicion << todas;
        EXPECT_EQ(veces("UPDATE Facturas SET PercepcionIIBB"), 1) << condicion << todas;
        EXPECT_EQ(veces("SELECT CodCaja FROM Caja"), servidor || condicion != 0 ? 0 : 1)
            << condicion << todas;
        EXPECT_EQ(veces("SELECT IdCtaCte FROM CtaCte"), servidor ? 0 : 1) << condicion << todas;
        EXPECT_EQ(veces("UPDATE CtaCte SET Debe"), condicion == 2 ? 1 : 0) << condicion << todas;
        // The statements the read-back path sent (30 and 32 on SQLite, 29 and 34 on the server),
        // less those above, and one read of the numbering protocol for the voucher's transaction.
        EXPECT_LE(sentencias.size(), servidor ? (condicion == 0 ? 25 : 31) : (condicion == 0 ? 28 : 31))
            << condicion << todas;
        limpiar();
    }
}

// In a run the header goes in with its totals and no statement rewrites them: every row is the one
// the save stores outside a run. Lines that come out otherwise than foreseen get their totals
// written after them all the same.
TEST_P(EscrituraUnicaTest, InARunTheHeaderGoesInWithItsTotals) {
    sesion.ModulosActivos.set(61, false);  // the lines come from the line list alone
    const PasosGrabacion propios = c.Pasos;
    for (const int condicion : {0, 2}) {
        for (const bool cambiada : {false, true}) {
            const std::string caso = std::to_string(condicion) + (cambiada ? " cambiada" : "");
            venta(1, condicion);
            if (cambiada) c.items(0)->PRECIO = cur("120");
            const std::int32_t solo = guardar(-1);
            ASSERT_GT(solo, 0) << caso;
            const QStringList esperado = guardado(solo);
            limpiar();
            venta(1, condicion);
            if (cambiada)
                c.Pasos.Lineas = [&](ContextoGrabacion &ctx) {
                    c.items(0)->PRECIO = cur("120");  // after the header went in
                    return propios.Lineas(ctx);
                };
            QStringList sentencias;
            std::int32_t nro = 0;
            {
                data::LecturasFijas corrida;
                testsupport::SqlCapture captura(*conexion);
                nro = guardar(-1);
                sentencias = captura.statements();
            }
            c.Pasos = propios;
            ASSERT_GT(nro, 0) << caso;
            EXPECT_EQ(guardado(nro), esperado) << caso;
            EXPECT_EQ(sentencias.filter(QStringLiteral("UPDATE Facturas"), Qt::CaseInsensitive).size(),
                      cambiada ? 1 : 0)
                << caso << "\n"
                << sentencias.join('\n').toStdString();
            EXPECT_TRUE(dialogos.shown().empty()) << caso;
            limpiar();
        }
    }
}

// In a run, a header that meets the number another copy has just taken goes in again under the
// next one with the totals foreseen from the row that goes in, and stores what a save outside a
// run stores.
TEST_P(EscrituraUnicaTest, InARunAHeaderTriedAgainGoesInWithItsOwnTotals) {
    sesion.ModulosActivos.set(61, false);  // the lines come from the line list alone
    ejecutar(QStringLiteral(
        "CREATE UNIQUE INDEX ux_serie ON Facturas (Empresa, Sucursal, Tipo, Letra, Boca, Numero)"));
    for (const int condicion : {0, 2}) {
        QStringList guardados[2];
        for (const bool enCorrida : {false, true}) {
            venta(1, condicion);
            bool numeroLeido = false;
            bool tomado = false;
            QStringList sentencias;
            // The other copy's header comes with the first statement after the number was read.
            conexion->setStatementHook([&](const QString &sql) {
                sentencias << sql;
                if (tomado) return;
                if (sql.contains(QLatin1String("MAX(Numero)")) || sql.contains(QLatin1String("MaxNum"))) {
                    numeroLeido = true;
                    return;
                }
                if (!numeroLeido) return;
                tomado = true;
                ejecutar(
                    QStringLiteral("INSERT INTO Facturas (NroInterno, Tipo, Letra, Boca, Empresa, "
                                   "Sucursal, Numero) VALUES (900, 1, 'A', 3, 1, 1, 1)"));
            });
            std::int32_t nro = 0;
            {
                std::optional<data::LecturasFijas> corrida;
                if (enCorrida) corrida.emplace();
                nro = guardar(-1);
            }
            conexion->setStatementHook({});
            const std::string caso = std::to_string(condicion) + (enCorrida ? " en corrida" : "");
            ASSERT_GT(nro, 0) << caso;
            EXPECT_TRUE(tomado) << caso;
            if (enCorrida) {
                EXPECT_EQ(sentencias.filter(QStringLiteral("UPDATE Facturas"), Qt::CaseInsensitive).size(), 0)
                    << caso << "\n"
                    << sentencias.join('\n').toStdString();
            }
            ejecutar(QStringLiteral("DELETE FROM Facturas WHERE NroInterno = 900"));
            EXPECT_EQ(contar("SELECT Numero FROM Facturas WHERE NroInterno = " + QString::number(nro)), 2)
                << caso;
            guardados[enCorrida] = guardado(nro);
            EXPECT_TRUE(dialogos.shown().empty()) << caso;
            limpiar();
        }
        EXPECT_EQ(guardados[1], guardados[0]) << condicion;
    }
}

// Two companies' databases on one server: the numbering another database holds keeps no voucher of
// this one waiting, and this database's numbering goes by a name of its own, never the bare name
// every database would share. No fixed name is held here: the server's locks are shared by every
// test that runs at once.
TEST_P(EscrituraUnicaTest, AnotherDatabasesNumberingOnTheServerHoldsNoVoucherHere) {
    if (GetParam() != Base::MySql) GTEST_SKIP() << "bloqueo con nombre del servidor";
    const QString numeracion = QStringLiteral("Tramvale.Numeracion.Facturas");
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT ") + data::BloqueoNombrado::nombreEnElServidor(*conexion, numeracion),
            *conexion);
    const QString nombre = rs.field(0).value().toString();
    const QString resumen = QString::fromLatin1(
        QCryptographicHash::hash(baseMySql->name().toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    EXPECT_NE(nombre.toStdString(), numeracion.toStdString());
    EXPECT_TRUE(nombre.startsWith(resumen + '.')) << nombre.toStdString();
    // Of another length, so named apart from this test's own database.
    testsupport::OdbcTestDatabase otraEmpresa(60);
    platform::db::Connection otra;
    otra.open(otraEmpresa.databaseText());
    const data::BloqueoNombrado suya(otra, numeracion);
    ASSERT_TRUE(suya.tomado());
    const testsupport::EsperaAcotada espera(1000);
    venta(1, 0);
    EXPECT_GT(guardar(-1), 0);
}

// In a run the numbering lock stays from one voucher to the next while it is young, and goes when
// the run lets it go, when it has grown old, or with the session that held it.
TEST_P(EscrituraUnicaTest, InARunTheNumberingLockStaysForTheNextVoucherForAMoment) {
    if (GetParam() != Base::MySql) GTEST_SKIP() << "bloqueo con nombre del servidor";
    platform::db::Connection otra;
    otra.open(baseMySql->databaseText());
    const auto consulta = [](platform::db::Connection &db, const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, db);
        return rs.field(0).value();
    };
    // The lock is this database's: another database of the server has its own.
    const auto nuestro = [&] {
        const QVariant id = consulta(*conexion, QStringLiteral("SELECT CONNECTION_ID()"));
        const QVariant duenio = consulta(otra, QStringLiteral("SELECT IS_USED_LOCK(") +
                                                   data::BloqueoNombrado::nombreEnElServidor(
                                                       otra, QStringLiteral("Tramvale.Numeracion.Facturas")) +
                                                   QStringLiteral(")"));
        return !duenio.isNull() && duenio.toLongLong() == id.toLongLong();
    };
    const auto veces = [](const QStringList &sentencias, const char *texto) {
        return sentencias.filter(QLatin1String(texto), Qt::CaseInsensitive).size();
    };
    // What the second voucher sends: a try of the lock may repeat while another test holds it.
    struct Caso {
        std::chrono::milliseconds plazo;
        bool sesionNueva;
        bool toma;
        int sueltas;
    };
    const Caso casos[] = {
        {std::chrono::hours(1), false, false, 0},
        {std::chrono::milliseconds(0), false, true, 1},
        {std::chrono::hours(1), true, true, 0},
    };
    for (const Caso &caso : casos) {
        const std::string nombre = std::to_string(caso.plazo.count()) + (caso.sesionNueva ? " sesión" : "");
        QStringList sentencias;
        {
            BloqueoSerie::Corrida serie(caso.plazo);
            for (int comprobante = 0; comprobante < 2; ++comprobante) {
                if (comprobante == 1 && caso.sesionNueva) {
                    otra.execute(QStringLiteral("KILL ") +
                                 consulta(*conexion, QStringLiteral("SELECT CONNECTION_ID()")).toString());
                    consulta(*conexion, QStringLiteral("SELECT 1"));  // the driver opens another session
                }
                venta(1, 0);
                std::optional<testsupport::SqlCapture> captura;
                if (comprobante == 1) captura.emplace(*conexion);
                // As a run's group: its transaction begins before the voucher takes the lock.
                TransaccionAnidada grupo(*conexion);
                ASSERT_GT(guardar(-1), 0) << nombre;
                grupo.confirmar();
                if (captura) sentencias = captura->statements();
            }
            EXPECT_EQ(nuestro(), caso.plazo.count() != 0) << nombre;
        }
        EXPECT_FALSE(nuestro()) << nombre;
        const std::string todas = sentencias.join('\n').toStdString();
        EXPECT_EQ(veces(sentencias, "GET_LOCK") > 0, caso.toma) << nombre << todas;
        EXPECT_EQ(veces(sentencias, "RELEASE_LOCK"), caso.sueltas) << nombre << todas;
        EXPECT_TRUE(dialogos.shown().empty()) << nombre;
        limpiar();
    }
}

// Other copies wait on the numbering lock as on a transaction: held alone, bare or kept by a run
// after its voucher's commit, it is work held, so nobody is asked and no event is served until it
// goes.
TEST_P(EscrituraUnicaTest, TheNumberingLockAloneIsWorkHeld) {
    if (GetParam() != Base::MySql) GTEST_SKIP() << "bloqueo con nombre del servidor";
    const auto sirve = [] {
        QObject dueno;
        bool servido = false;
        QTimer::singleShot(0, &dueno, [&servido] { servido = true; });
        platform::serveEvents();
        platform::waitServingEvents(5);
        return servido;
    };
    const auto avisar = [](const char *texto) {
        platform::Dialogs().messageBox(QString::fromUtf8(texto), platform::MsgStyle::Exclamation, QString());
    };

    ASSERT_TRUE(BloqueoSerie::Tomar(*conexion, QStringLiteral("Facturas")));
    EXPECT_FALSE(platform::db::transactionOpen(*conexion));
    EXPECT_TRUE(platform::db::HeldWork::any());
    EXPECT_FALSE(sirve());
    avisar("con el bloqueo");
    EXPECT_TRUE(dialogos.shown().empty());
    BloqueoSerie::Soltar(*conexion, QStringLiteral("Facturas"));
    EXPECT_FALSE(platform::db::HeldWork::any());
    EXPECT_EQ(dialogos.texts(), QStringList{"con el bloqueo"});
    EXPECT_TRUE(sirve());

    dialogos.clear();
    {
        BloqueoSerie::Corrida serie(std::chrono::hours(1));
        venta(1, 0);
        ASSERT_GT(guardar(-1), 0);
        EXPECT_FALSE(platform::db::transactionOpen(*conexion));
        EXPECT_TRUE(platform::db::HeldWork::any()) << "kept for the run's next voucher";
        EXPECT_FALSE(sirve());
        avisar("con el bloqueo de la corrida");
        EXPECT_TRUE(dialogos.shown().empty());
        BloqueoSerie::Corrida::Liberar();
        EXPECT_FALSE(platform::db::HeldWork::any());
        EXPECT_EQ(dialogos.texts(), QStringList{"con el bloqueo de la corrida"});
    }
    EXPECT_EQ(platform::takeDialogsShownWhileWorkHeld(),
              QStringList({"con el bloqueo", "con el bloqueo de la corrida"}));

    // Two vouchers of one group ride on the lock the run keeps: the first one's end lets it go, the
    // second finds nothing left to let go. Counted twice, a lock taken later would not count.
    sesion.ModulosActivos.set(61, false);  // the dispatches' stock covers one voucher more only
    {
        BloqueoSerie::Corrida serie(std::chrono::milliseconds(0));
        TransaccionAnidada grupo(*conexion);
        for (int comprobante = 0; comprobante < 2; ++comprobante) {
            venta(1, 0);
            ASSERT_GT(guardar(-1), 0) << comprobante;
        }
        grupo.confirmar();
        EXPECT_FALSE(platform::db::HeldWork::any());
    }
    const data::BloqueoNombrado despues(*conexion,
                                        testsupport::NombrePropio(QStringLiteral("Tramvale.Prueba.Despues")));
    EXPECT_TRUE(platform::db::HeldWork::any());
}

INSTANTIATE_TEST_SUITE_P(Bases, EscrituraUnicaTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
