#include "ImpresionFixture.h"

#include "printing/CorridaImpresion.h"
#include "support/ConfiguracionFuentes.h"
#include "support/CopiasSimultaneas.h"

#include <QFontInfo>

using namespace impresiontest;

namespace {

const char *const kVariableSalida = "TRAMVALE_REGISTRO_FUENTES";

// The family this process's font configuration answers for each name the administrator aliased.
QStringList familiasDeLosAlias() {
    QStringList r;
    for (const char *nombre : {"Courier New", "Arial", "monospace"})
        r << QLatin1String(nombre) + QStringLiteral(" -> ") +
                 QFontInfo(QFont(QLatin1String(nombre))).family();
    return r;
}

// An installed family (scripts/setup installs both) that none of the aliased names is drawn with
// here, whatever this machine's own aliases answer.
QString familiaAjena() {
    const QString lista = familiasDeLosAlias().join(QLatin1Char('\n'));
    for (const char *familia : {"DejaVu Serif", "DejaVu Sans"})
        if (!lista.contains(QStringLiteral("-> ") + QLatin1String(familia))) return QLatin1String(familia);
    return QString();
}

// The demo's invoice A 0002-00000124 of the Santa Fe branch with every field group, as the run
// prints it, on the recording printer.
class FuentesImpresas : public ImpresionTest {
protected:
    QStringList imprimirFactura() {
        sesion.SucursalActual = 3;
        sesion.ArmarFiltroEmpresaSucursal();
        ParametrosImpresion p;
        p.automatico = true;
        p.impresora = kEpson;
        p.letra = QStringLiteral("A");
        p.nroInterno = nroInterno(QStringLiteral("A"), 124);
        p.cantidadCopias = QStringLiteral("1");
        p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 3 ");
        CorridaImpresion().Ejecutar(p);
        return impresoras.registro();
    }
};

// The child of the test below: prints the invoice under the font configuration it was given and
// writes the families its configuration answers, then the register.
TEST_F(FuentesImpresas, DISABLED_ImprimeLaFacturaEnElArchivoDelPadre) {
    const QString salida = qEnvironmentVariable(kVariableSalida);
    if (salida.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    const QStringList registro = imprimirFactura();
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((familiasDeLosAlias() + registro).join(QLatin1Char('\n')).toUtf8());
}

// An administrator's aliases for Courier New, Arial and the generic monospace family move no
// printed text: the register printed under them equals this process's, text for text and twip for
// twip.
TEST_F(FuentesImpresas, TheMachinesFontAliasesMoveNoPrintedField) {
    const QStringList registro = imprimirFactura();
    ASSERT_TRUE(registro.filter(QStringLiteral("\"Courier New\"")).size() > 10);
    const QString ajena = familiaAjena();
    ASSERT_FALSE(ajena.isEmpty()) << familiasDeLosAlias().join(" | ").toStdString();

    testsupport::TempDir dir;
    const QString configuracion = testsupport::configuracionDeFuentes(
        dir.path(),
        testsupport::reglasDeAlias(
            {QStringLiteral("Courier New"), QStringLiteral("Arial"), QStringLiteral("monospace")}, ajena));
    const QString salida = dir.file(QStringLiteral("registro.txt"));
    const auto codigos = testsupport::correrCopiasAlMismoTiempo(
        QStringLiteral("FuentesImpresas.DISABLED_ImprimeLaFacturaEnElArchivoDelPadre"), 1,
        {{QStringLiteral("FONTCONFIG_FILE"), configuracion}, {QLatin1String(kVariableSalida), salida}});
    ASSERT_EQ(codigos, std::vector<int>{0});
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList hijo = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(hijo.mid(0, 3),
              (QStringList{"Courier New -> " + ajena, "Arial -> " + ajena, "monospace -> " + ajena}))
        << "the child ran under the aliases";
    hijo.remove(0, 3);
    ASSERT_EQ(hijo.size(), registro.size());
    for (qsizetype i = 0; i < registro.size(); ++i) EXPECT_EQ(hijo[i], registro[i]) << "line " << i + 1;
}

}  // namespace
