// The voucher writer numbers only on a database whose numbering protocol this build shares or
// raises, on SQLite and on the MySQL test server.
#include "GrabacionFixture.h"

#include "data/ProtocoloNumeracion.h"
#include "platform/db/HeldWork.h"

namespace {

using grabaciontest::Base;
using grabaciontest::GrabacionTest;
namespace Protocolo = data::ProtocoloNumeracion;

class ProtocoloGrabacion : public GrabacionTest {
protected:
    // The record as another terminal leaves it; empty: none.
    void registrar(const QString &valor) {
        ejecutar(QStringLiteral("DELETE FROM Defaults WHERE Tabla = 'TRAMVALE'"));
        if (!valor.isEmpty())
            ejecutar(QStringLiteral("INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor) VALUES "
                                    "('TRAMVALE', 'ProtocoloNumeracion', 0, 0, '") +
                     valor + QStringLiteral("')"));
    }
    QStringList registro() {
        return columna(
            QStringLiteral("SELECT Valor FROM Defaults WHERE Tabla = 'TRAMVALE' AND Campo = "
                           "'ProtocoloNumeracion' AND Empresa = 0 AND Sucursal = 0"));
    }
    // The save's refusal, or an empty text when the voucher was written.
    QString grabarUno() {
        auto c = comprobante({100});
        ArgumentosGrabacion a;
        try {
            EXPECT_GT(grabar(*c, a), 0);
            return QString();
        } catch (const platform::VbError &e) {
            return e.description();
        }
    }
};

// One terminal through the life of a database: no record, an older one, its own, then a newer
// build's, which stops it for good however its earlier looks went.
TEST_P(ProtocoloGrabacion, OnlyABuildAsNewAsTheRecordWritesVouchers) {
    const QString actual = QString::number(Protocolo::Actual);
    const QString nuevo = QString::number(Protocolo::Actual + 1);
    struct Caso {
        QString antes, queda;
        bool rechazada;
    } casos[] = {
        {QString(), actual, false},
        {QStringLiteral("0"), actual, false},
        {actual, actual, false},
        {nuevo, nuevo, true},
    };
    long long escritos = 0;
    for (const Caso &c : casos) {
        registrar(c.antes);
        const QString dicho = grabarUno();
        if (!c.rechazada) ++escritos;
        EXPECT_EQ(dicho, c.rechazada ? Protocolo::MensajeRechazo(nuevo.toInt()) : QString())
            << c.antes.toStdString();
        EXPECT_EQ(registro(), QStringList{c.queda}) << c.antes.toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), escritos) << c.antes.toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas_Articulos")), escritos)
            << c.antes.toStdString();
        EXPECT_FALSE(platform::db::HeldWork::any()) << c.antes.toStdString();
    }
    // Refused once, refused again, without a number taken.
    EXPECT_EQ(grabarUno(), Protocolo::MensajeRechazo(nuevo.toInt()));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), escritos);
}

INSTANTIATE_TEST_SUITE_P(Bases, ProtocoloGrabacion, ::testing::Values(Base::Jet, Base::MySql),
                         grabaciontest::nombreBase);

}  // namespace
