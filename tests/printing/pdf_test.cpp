#include "ImpresionFixture.h"

#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

using namespace impresiontest;

namespace {

// One installed printer that writes a PDF file.
class ImpresoraPdf : public platform::printer::ServicioImpresoras {
public:
    explicit ImpresoraPdf(QString ruta) : m_ruta(std::move(ruta)) { platform::printer::setImpresoras(this); }
    ~ImpresoraPdf() override { platform::printer::setImpresoras(nullptr); }
    QStringList instaladas() override { return {QStringLiteral("PDF")}; }
    QString predeterminada() override { return QStringLiteral("PDF"); }
    std::unique_ptr<platform::printer::Impresora> abrir(const QString &) override {
        return platform::printer::ImpresoraQt::ArchivoPdf(m_ruta);
    }
    std::unique_ptr<platform::printer::Impresora> abrirVistaPrevia(const QString &titulo) override {
        return platform::printer::ImpresoraQt::VistaPrevia(titulo);
    }

private:
    QString m_ruta;
};

constexpr int kPuntosPorPulgada = 72;  // a pixel is 20 twips

// Whether a rectangle of the page, given in twips, holds any dark pixel.
bool hayTinta(const QImage &pagina, int x, int y, int ancho, int alto) {
    for (int py = y / 20; py < (y + alto) / 20; ++py)
        for (int px = x / 20; px < (x + ancho) / 20; ++px)
            if (qGray(pagina.pixel(px, py)) < 128) return true;
    return false;
}

using Pdf = ImpresionTest;

TEST_F(Pdf, AVoucherPrintedToPdfShowsItsFieldsWhereTheLayoutPutsThem) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado: no se puede mirar la página";
    const QString pdf = programa.file(QStringLiteral("factura.pdf"));
    ImpresoraPdf servicio(pdf);
    ParametrosImpresion p;
    p.automatico = true;
    p.impresora = QStringLiteral("PDF");
    p.letra = QStringLiteral("A");
    p.nroInterno = nroInterno(QStringLiteral("A"), 123);
    p.cantidadCopias = QStringLiteral("1");
    p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
    CorridaImpresion(gruposDePrueba()).Ejecutar(p);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess proceso;
    proceso.start(pdftoppm, {QStringLiteral("-r"), QString::number(kPuntosPorPulgada), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), pdf, programa.file(QStringLiteral("factura"))});
    ASSERT_TRUE(proceso.waitForFinished(30000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    const QImage pagina(programa.file(QStringLiteral("factura.png")));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_EQ(pagina.width(), 595) << "an A4 page";

    const struct {
        const char *campo;
        int x, y, ancho, alto;  // twips
    } campos[] = {
        {"LETRA_ETIQUETA, centred on 5700", 5500, 700, 400, 400},
        {"NUMERO_FACTURA", 9100, 900, 1200, 250},
        {"CONDICIONVENTA", 900, 3600, 4000, 200},
        {"TOTALIMP, ending at 10700", 8600, 15200, 2100, 250},
    };
    for (const auto &c : campos) EXPECT_TRUE(hayTinta(pagina, c.x, c.y, c.ancho, c.alto)) << c.campo;
    const struct {
        const char *donde;
        int x, y, ancho, alto;
    } vacios[] = {
        {"the items' place, no item group printing", 900, 4600, 10000, 9000},
        {"right of the total", 10800, 15100, 1000, 400},
        {"left of the letter", 4000, 600, 1400, 500},
    };
    for (const auto &v : vacios) EXPECT_FALSE(hayTinta(pagina, v.x, v.y, v.ancho, v.alto)) << v.donde;
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(p.nroInterno))
            .toString(),
        "S");
}

}  // namespace
