// The report files of the withholding certificates: RetenIIBB.Rpt (gross-income tax) and
// RetenImp.Rpt (income tax) in the program folder, JSON layouts over the work table Informe. The
// income-tax layout lacks the invoices and the taxable amount.
#include "demo/DemoData.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace demo {

namespace {

// The A4 width of 11906 twips less two margins of 567 gives 10772. The margin is written again
// under "papel" in the layout, so a change to one needs the other.
constexpr int kAncho = 10772;  // A4 within margins of 567 twips
constexpr int kLinea = 300;
// Left edges, in twips: labels start at 200 and values at 3300, in one column; a value that brings
// its own colon starts at 1650, close behind its label.
constexpr int kEtiqueta = 200, kValor = 3300, kValorTrasEtiqueta = 1650;
const QString kMoneda = QStringLiteral("###,##0.00");

QJsonObject fuente(double tamano, bool negrita = false, bool cursiva = false) {
    return QJsonObject{{"nombre", "Arial"}, {"tamano", tamano}, {"negrita", negrita}, {"cursiva", cursiva}};
}

// Sets no width or alignment; a caller that wants the text centred adds both to the returned
// object.
QJsonObject texto(const QString &t, int x, int y, const QJsonObject &f = fuente(10)) {
    return QJsonObject{{"tipo", "texto"}, {"valor", t}, {"x", x}, {"y", y}, {"fuente", f}};
}

// The column is bound as "Informe." plus its name, which must agree with the layout's "tabla". An
// amount is also bold, since `importe` is passed on as the font's bold flag.
QJsonObject campo(const QString &nombre, const QString &titulo, int x, int y, bool importe = false) {
    QJsonObject o{{"tipo", "campo"}, {"valor", "Informe." + nombre}, {"titulo", titulo}, {"x", x},
                  {"y", y},          {"fuente", fuente(10, importe)}};
    if (importe) {
        o["formato"] = kMoneda;
        // With its left edge at 3300 the box ends at 5800, so amounts of different lengths line up
        // on the right.
        o["ancho"] = 2500;
        o["alineacion"] = "derecha";
    }
    return o;
}

QJsonObject seccion(const QString &nombre, int alto, const QJsonArray &objetos) {
    return QJsonObject{{"nombre", nombre}, {"alto", alto}, {"objetos", objetos}};
}

// One printed line of the certificate. A null `columna` makes it a heading without a value, and
// `soloIIBB` keeps it out of the income-tax layout.
struct Renglon {
    const char *columna;
    const char *etiqueta;
    bool importe;
    bool soloIIBB;
    bool conDosPuntos = false;  // the column's text begins with ": " itself
};

// The order here is both the order down the page and that of the layout's field list.
constexpr Renglon kRenglones[] = {
    {"Numero", "Certificado Nº", false, false, true},
    {nullptr, "Agente de retención", false, false},
    {"EmpNombre", "Razón social", false, false},
    {"EmpCUIT", "CUIT", false, false},
    {"EmpDom", "Domicilio", false, false},
    {nullptr, "Sujeto retenido", false, false},
    {"ProvNom", "Razón social", false, false},
    {"ProvCUIT", "CUIT", false, false},
    {"ProvDom", "Domicilio", false, false},
    {"Regimen", "Régimen", false, false},
    {"Comprob", "Comprobante", false, false},
    {"Facturas", "Facturas", false, true},
    {"MontoComp", "Monto del comprobante", true, false},
    {"MontoImponible", "Monto imponible", true, true},
    {"Importe", "Importe retenido", true, false},
};

// Builds either certificate from the same rows. `y` runs down the page as they are added and ends
// up setting the detail section's height, so the rows must be laid out before the sections are put
// together.
QJsonDocument constancia(bool iibb) {
    QJsonArray detalle;
    int y = 100;
    for (const Renglon &r : kRenglones) {
        // Skipped before `y` moves, so the missing rows leave no gap.
        if (r.soloIIBB && !iibb) continue;
        if (!r.columna) {
            // A heading gets half a line of extra space above it: after the number at 100 the next
            // line would be at 400, and the first heading goes to 550.
            y += kLinea / 2;
            detalle.append(texto(QString::fromUtf8(r.etiqueta), kEtiqueta, y, fuente(11, true)));
        } else {
            // Labels hold accented letters and are read as UTF-8; the column names are plain
            // ASCII.
            const QString etiqueta = QString::fromUtf8(r.etiqueta);
            detalle.append(texto(r.conDosPuntos ? etiqueta : etiqueta + QLatin1Char(':'), kEtiqueta, y));
            // A value with its own colon follows its label, as the date does.
            detalle.append(campo(QLatin1String(r.columna), etiqueta,
                                 r.conDosPuntos ? kValorTrasEtiqueta : kValor, y, r.importe));
        }
        y += kLinea;
    }
    // The date shares the first line with the certificate number, on the right, so it does not
    // advance `y`.
    detalle.append(texto(QStringLiteral("Fecha"), 7000, 100));
    detalle.append(campo(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 7700, 100));

    QJsonArray campos;
    // Same filter as the loop above, so the list names just the columns that are printed; the date
    // is not in the table and is added by hand.
    for (const Renglon &r : kRenglones)
        if (r.columna && (iibb || !r.soloIIBB)) campos.append(QLatin1String(r.columna));
    campos.append(QStringLiteral("Fecha"));

    const QString titulo = QStringLiteral("Constancia de Retención");
    QJsonObject tituloCentrado = texto(titulo, 0, 80, fuente(16, true));
    // Starting at 0 and as wide as the printable area, the title is centred on the page.
    tituloCentrado["ancho"] = kAncho;
    tituloCentrado["alineacion"] = "centro";
    QJsonObject subtitulo = texto(iibb ? QStringLiteral("Impuesto sobre los Ingresos Brutos")
                                       : QStringLiteral("Impuesto a las Ganancias"),
                                  0, 100, fuente(11, false, true));
    subtitulo["ancho"] = kAncho;
    subtitulo["alineacion"] = "centro";
    // The value is the name of a formula and must match the key under "formulas" below.
    QJsonObject error{{"tipo", "formula"}, {"valor", "Error"}, {"titulo", "Error"},
                      {"x", kEtiqueta},    {"y", 100},         {"fuente", fuente(10, true)},
                      {"color", "#c00000"}};
    // A box only 15 twips high, which prints as the signature line; its caption goes just below,
    // at 760.
    QJsonObject firma{{"tipo", "caja"}, {"x", 6500},  {"y", 700},
                      {"ancho", 3800},  {"alto", 15}, {"color", "#000000"}};
    QJsonObject pagina{
        {"tipo", "especial"}, {"valor", "pagina"}, {"x", 10000}, {"y", 50}, {"fuente", fuente(8)}};

    // The detail height is the final `y` plus 200: fifteen rows and two heading gaps give 5100 for
    // gross-income tax, thirteen rows give 4500 for income tax.
    QJsonObject informe{
        {"titulo", titulo},
        {"tabla", "Informe"},
        {"campos", campos},
        {"formulas", QJsonObject{{"Error", "''"}}},
        {"papel", QJsonObject{{"orientacion", 1}, {"tamano", 9}, {"margen", 567}}},
        {"secciones",
         QJsonArray{
             seccion(QStringLiteral("PageHeaderSection1"), 800, QJsonArray{tituloCentrado}),
             seccion(QStringLiteral("PageHeaderSection2"), 450, QJsonArray{subtitulo}),
             seccion(QStringLiteral("DetailSection1"), y + 200, detalle),
             seccion(QStringLiteral("ReportFooterSection1"), 1100,
                     QJsonArray{error, firma,
                                texto(QStringLiteral("Firma y sello del agente de retención"), 6900, 760,
                                      fuente(8))}),
             seccion(QStringLiteral("ReportFooterSection2"), 450,
                     QJsonArray{texto(QStringLiteral("Constancia emitida por el agente de retención."),
                                      kEtiqueta, 100, fuente(8, false, true))}),
             seccion(QStringLiteral("PageFooterSection1"), 400,
                     QJsonArray{texto(QStringLiteral("Página"), 9400, 50, fuente(8)), pagina}),
         }},
    };
    return QJsonDocument(informe);
}

// A failed write throws with the message from `replaceFile`, so the caller never goes on as if the
// report existed.
void escribir(const QString &programa, const QString &nombre, const QJsonDocument &doc) {
    const QString ruta = QDir(programa).filePath(nombre);
    QString falla;
    if (!platform::Paths::replaceFile(ruta, doc.toJson(QJsonDocument::Indented), &falla))
        throw platform::VbError(75, falla);
}

}  // namespace

// If the first file fails the second is not attempted; if the second fails the first stays
// written.
void escribirInformes(const QString &programa) {
    escribir(programa, QStringLiteral("RetenIIBB.Rpt"), constancia(true));
    escribir(programa, QStringLiteral("RetenImp.Rpt"), constancia(false));
}

}  // namespace demo
