// Every field key of the print run placed on a scratch layout, one voucher per kind printed on the
// recording printer, and what each key printed compared with its golden file. The totals printed
// are the stored total, and the VAT breakdown adds up to the VAT line.
#include "ImpresionFixture.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "printing/CorridaImpresion.h"
#include "printing/DisenoComprobante.h"
#include "printing/clsNum2Let.h"
#include "session/mMainTramvaleIni.h"
#include "support/Golden.h"
#include "vouchers/LecturaComprobante.h"
#include "vouchers/TotalesComprobante.h"
#include "vouchers/basfnMontoComprobante.h"

#include <QRegularExpression>
#include <map>

using namespace impresiontest;
using platform::Currency;

namespace {

constexpr int kSantaFe = 3;
constexpr int kFila = 150, kReserva = 900;  // twips between keys; room for keys of several lines
constexpr int kEspacio = 240, kLineasCuerpo = 40;
constexpr double kAltoHoja = 40000;

// The item columns: left-aligned keys start at their X, the others end at it; a text belongs to
// the first column whose right limit lies beyond its start.
struct Columna {
    const char *clave;
    int x;
    int limite;
};
const Columna kColumnas[] = {
    {"PRODUCTO", 300, 1300},   {"CANTIDAD", 2000, 2100}, {"DESCRIPCION", 2200, 6300},
    {"BON", 7000, 7100},       {"PRECIO", 8400, 8500},   {"PRECIO_CON_BONIFICACION", 9800, 9900},
    {"IMPORTE", 11400, 12000},
};

bool variasFilas(const QString &clave) {
    return clave == QLatin1String("OBS") || clave == QLatin1String("DESGLOSE_IVA") ||
           clave == QLatin1String("CAE_MOTIVO") || clave == QLatin1String("CAE_CODBARRAS");
}

class CamposTodos : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        platform::printer::ImpresoraGrabadora::Opciones rollo;
        rollo.nombre = kEpson;
        rollo.altoHoja = kAltoHoja;
        impresoras.configurar(kEpson, rollo);
        mMainTramvale::EscribirIniLocal(QStringLiteral("FE_Cuit_V1"), QStringLiteral("20-12345678-6"));
        armarDiseno();
    }

    // The scratch layout in every layout number of both branches: each key of the groups before
    // the lines on a row of its own, the line columns, the body of 40 lines, then the keys of the
    // totals and footer on rows of their own.
    void armarDiseno() {
        ejecutar(QStringLiteral("DELETE FROM ComprobantesItems"));
        int y = 300;
        bool enCuerpo = false;
        for (const auto &campo : DisenoComprobante::CamposComprobante()) {
            if (campo.grupo == DisenoComprobante::GrupoCampos::Items) {
                if (!enCuerpo) {
                    m_yItems = y;
                    y += (kLineasCuerpo + 2) * kEspacio;
                    m_yTotales = y;
                    enCuerpo = true;
                }
                continue;
            }
            m_filas.push_back({y, campo.clave});
            y += variasFilas(campo.clave) ? kReserva : kFila;
        }
        for (int diseno : {26, 28, 30, 60})
            for (int sucursal : {kSucursal, kSantaFe}) {
                int index = 0;
                for (const auto &[fila, clave] : m_filas) item(diseno, sucursal, ++index, clave, 300, fila);
                for (const Columna &c : kColumnas)
                    item(diseno, sucursal, ++index, QLatin1String(c.clave), c.x, m_yItems);
            }
        ejecutar(
            QStringLiteral("UPDATE Comprobantes SET HojaAlto = 0, HojaAncho = 0, EspacioEntreLineas = %1")
                .arg(kEspacio));
    }

    void item(int diseno, int sucursal, int index, const QString &clave, int x, int y) {
        // Fixed lines show their number; the kind of voucher prints in words when the label is empty.
        QString etiqueta = QStringLiteral(" ");
        if (clave.startsWith(QLatin1String("LINEA")) || clave.startsWith(QLatin1String("FACTELEC_LINEA")))
            etiqueta = QStringLiteral("fija ") + clave;
        else if (clave == QLatin1String("TIPO_COMPROBANTE"))
            etiqueta = QString();
        else if (clave == QLatin1String("SONPESOS1"))
            etiqueta = QStringLiteral("Son: ");
        ejecutar(QStringLiteral("INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], "
                                "Descripcion, X, Y, Visible, FontName, FontSize, FontBold, FontItalic, "
                                "FontStrikethru, FontUnderline, Extra, Etiqueta, CopiaCampo, Decimales, "
                                "MaxLenght) VALUES (%1, %2, %3, %4, '%5', %6, %7, TRUE, 'Courier New', 8, "
                                "FALSE, FALSE, FALSE, FALSE, %8, %9, 1, 2, %10)")
                     .arg(diseno)
                     .arg(kEmpresa)
                     .arg(sucursal)
                     .arg(index)
                     .arg(clave)
                     .arg(x)
                     .arg(y)
                     .arg(clave == QLatin1String("SONPESOS1") ? 60 : 0)
                     .arg(platform::db::SqlQuote::text(etiqueta))
                     .arg(clave == QLatin1String("DESCRIPCION") ? 40 : 0));
    }

    // "KEY: text" for each text printed, the key found by the text's row (or, in the body, by its
    // line and column).
    QStringList camposImpresos(const QStringList &registro) const {
        static const QRegularExpression texto(QStringLiteral("^texto (-?\\d+),(-?\\d+) .* \"(.*)\"$"));
        QStringList salida;
        for (const QString &l : registro) {
            const auto m = texto.match(l);
            if (!m.hasMatch()) {
                if (!l.startsWith(QLatin1String("imagen"))) salida << l;
                continue;
            }
            const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
            if (y >= m_yItems && y < m_yTotales) {
                const Columna *c = &kColumnas[0];
                for (const Columna &col : kColumnas)
                    if (x < col.limite) {
                        c = &col;
                        break;
                    }
                salida << QStringLiteral("renglón %1 %2: %3")
                              .arg((y - m_yItems) / kEspacio)
                              .arg(QLatin1String(c->clave), m.captured(3));
                continue;
            }
            QString clave = QStringLiteral("?");
            for (const auto &[fila, nombre] : m_filas)
                if (fila <= y) clave = nombre;
            salida << clave + QStringLiteral(": ") + m.captured(3);
        }
        return salida;
    }

    std::map<QString, QStringList> porClave(const QStringList &campos) const {
        std::map<QString, QStringList> r;
        for (const QString &c : campos) {
            const qsizetype dos = c.indexOf(QStringLiteral(": "));
            if (dos > 0) r[c.left(dos)] << c.mid(dos + 2);
        }
        return r;
    }

    std::vector<std::pair<int, QString>> m_filas;
    int m_yItems = 0, m_yTotales = 0;
};

Currency importeImpreso(const QString &texto) {
    QString t = texto;
    t.remove(QRegularExpression(QStringLiteral("^[^0-9-]*")));
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Currency::fromDouble(t.toDouble());
}

// Reads the digits back from a bar-and-space string of Interleaved 2 of 5: "0" and "1" narrow and wide
// bars, "2" and "3" narrow and wide spaces, between the start "0202" and the stop "120".
QString digitosDeBarras(const QString &barras) {
    static const QString patrones[] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};
    const auto digito = [](const QString &patron) {
        for (int d = 0; d < 10; ++d)
            if (patrones[d] == patron) return QString::number(d);
        return QStringLiteral("?");
    };
    if (!barras.startsWith(QLatin1String("0202")) || !barras.endsWith(QLatin1String("120")))
        return QStringLiteral("sin inicio o fin");
    const QString cuerpo = barras.mid(4, barras.size() - 7);
    if (cuerpo.size() % 10 != 0) return QStringLiteral("cuerpo incompleto");
    QString digitos;
    for (qsizetype i = 0; i < cuerpo.size(); i += 10) {
        QString barra, espacio;
        for (int j = 0; j < 5; ++j) {
            const QChar b = cuerpo.at(i + 2 * j), e = cuerpo.at(i + 2 * j + 1);
            if ((b != u'0' && b != u'1') || (e != u'2' && e != u'3'))
                return QStringLiteral("barra o espacio mal");
            barra += b;
            espacio += e == u'3' ? u'1' : u'0';
        }
        digitos += digito(barra) + digito(espacio);
    }
    return digitos;
}

struct Caso {
    const char *nombre;
    const char *letra;
    int numero;
    bool santaFe, electronica;
    const char *cambios;  // SQL run on the voucher, %1 its NroInterno
    int lineas;           // lines of product 1 that replace its own; 0 keeps them
    std::vector<std::pair<double, double>> importesYAlicuotas;
};

// A case is printed by its name: printed as bytes, its padding would be read unset.
void PrintTo(const Caso &caso, std::ostream *salida) {
    *salida << caso.nombre;
}

const Caso kCasos[] = {
    {"A", "A", 123, false, false, "", 0, {}},
    {"B_dos_alicuotas", "B", 45, true, false, "", 0, {}},
    {"X", "X", 10, false, false, "", 0, {}},
    {"E_electronica_con_motivo",
     "E",
     7,
     true,
     true,
     "UPDATE Facturas SET cod_rece = 'R1' WHERE NroInterno = %1",
     0,
     {}},
    {"A_nota_de_credito",
     "A",
     123,
     false,
     false,
     "UPDATE Facturas SET Tipo = 3 WHERE NroInterno = %1",
     0,
     {}},
    {"A_categoria_5_con_descuento", "A", 124, true, false, "", 0, {}},
    {"A_varias_alicuotas",
     "A",
     123,
     false,
     false,
     "UPDATE Facturas SET DescuentoPorc = 7, DescuentoMonto = 142.37, DescuentoTotal = '7' WHERE NroInterno "
     "= %1",
     0,
     {{1000.33, 21}, {200.17, 10.5}, {500.05, 21}, {333.33, 27}}},
    {"A_con_percepcion",
     "A",
     123,
     false,
     false,
     "UPDATE Facturas SET PercepcionIVA = 150.25, ConceptosNoGrav = 10 WHERE NroInterno = %1",
     0,
     {}},
    {"A_electronica_con_cae",
     "A",
     123,
     false,
     true,
     "UPDATE Facturas SET CAE = '76451238904512', CAE_Vencimiento = #2026-12-22# WHERE NroInterno = %1",
     0,
     {}},
    {"A_sesenta_lineas", "A", 123, false, false, "", 60, {}},
};

class CamposTodosCasos : public CamposTodos, public ::testing::WithParamInterface<Caso> {};

TEST_P(CamposTodosCasos, CadaClaveImprimeSuValorYLosTotalesSonLosGuardados) {
    const Caso &c = GetParam();
    if (c.santaFe) {
        sesion.SucursalActual = kSantaFe;
        sesion.ArmarFiltroEmpresaSucursal();
    }
    ejecutar(
        QStringLiteral("INSERT INTO motivos_factura_electronica (Codigo, Descripcion) VALUES ('R1', "
                       "'Comprobante autorizado con observaciones')"));
    const int nro = nroInterno(QLatin1String(c.letra), c.numero);
    ASSERT_GT(nro, 0);
    if (*c.cambios) ejecutar(QString::fromLatin1(c.cambios).arg(nro));
    std::vector<std::pair<double, double>> lineas = c.importesYAlicuotas;
    for (int i = 0; i < c.lineas; ++i) lineas.push_back({100 + i, i % 3 == 0 ? 10.5 : 21});
    if (!lineas.empty()) {
        ejecutar(QStringLiteral("DELETE FROM Facturas_Articulos WHERE NroInterno = %1").arg(nro));
        for (const auto &[importe, alicuota] : lineas)
            ejecutar(
                QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, "
                               "Detalle, Cantidad, PRECIO, Descuento, Importe, Alic_IVA, GNE) VALUES (%1, "
                               "1, 0, 'Yerba', 1, %2, 0, %2, %3, 'G')")
                    .arg(nro)
                    .arg(importe)
                    .arg(alicuota));
    }
    // The totals as the voucher writer stores them.
    ASSERT_TRUE(vouchers::GrabarTotales(nro));
    ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE NroInterno = %1").arg(nro));

    ParametrosImpresion p;
    p.automatico = true;
    p.impresora = kEpson;
    p.letra = QLatin1String(c.letra);
    p.nroInterno = nro;
    p.electronica = c.electronica;
    p.cantidadCopias = QStringLiteral("1");
    p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = %1 ").arg(sesion.SucursalActual);
    CorridaImpresion().Ejecutar(p);

    if (c.lineas > kLineasCuerpo) {
        // Lines beyond the body: no sheet at all, the voucher unmarked and the user told why.
        EXPECT_TRUE(impresoras.registro().filter(QStringLiteral("documento")).isEmpty())
            << impresoras.registro().join('\n').toStdString();
        EXPECT_EQ(
            consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(nro))
                .toString(),
            "N");
        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.shown()[0].text,
                  QStringLiteral("El comprobante F/V A-0001-00000123 tiene 20 líneas que no entran en el "
                                 "cuerpo del diseño: no se imprimió ni se marcó como impreso. Amplíe el "
                                 "cuerpo desde Herramientas, Configuracion de Comprobantes."));
        return;
    }

    const QStringList campos = camposImpresos(impresoras.registro());
    testsupport::compararConGolden(QStringLiteral("printing"),
                                   QStringLiteral("todos_") + QLatin1String(c.nombre), campos);

    const auto v = porClave(campos);
    const Currency guardado = platform::CCur(
        consultar(QStringLiteral("SELECT MontoComprobante FROM Facturas WHERE NroInterno = %1").arg(nro)));
    const auto uno = [&](const char *clave) {
        const auto it = v.find(QLatin1String(clave));
        return it == v.end() || it->second.isEmpty() ? QString() : it->second.first();
    };
    // The printed total and the words are the stored total.
    EXPECT_EQ(importeImpreso(uno("TOTALIMP")).raw(), guardado.raw()) << uno("TOTALIMP").toStdString();
    clsNum2Let palabras;
    palabras.setNumero(guardado.toVariant());
    palabras.setMoneda(QStringLiteral("Pesos"));
    EXPECT_EQ((uno("SONPESOS1") + QLatin1Char(' ') + uno("SONPESOS2")).simplified(),
              (QStringLiteral("Son: ") + palabras.ALetra()).simplified());
    // The parts add up to it.
    const Currency partes = importeImpreso(uno("SUBTOTAL2")) + importeImpreso(uno("IVAINSC")) +
                            importeImpreso(uno("IVANOINSC")) + importeImpreso(uno("TOTAL_PERCEPCIONES"));
    EXPECT_EQ(partes.raw(), guardado.raw());
    // The breakdown adds up to the VAT line, or for VAT inside the price to the VAT it holds.
    Currency desglose;
    for (const QString &l :
         v.count(QStringLiteral("DESGLOSE_IVA")) ? v.at(QStringLiteral("DESGLOSE_IVA")) : QStringList())
        if (l.startsWith(QLatin1String("IVA "))) desglose += importeImpreso(l.mid(10));
    Currency iva = importeImpreso(uno("IVAINSC"));
    if (QLatin1String(c.letra) == QLatin1String("B")) {
        vouchers::LecturaComprobante lectura(nro, false);
        iva = basfnMontoComprobante::fnIVAComprobante(lectura, true, true, true);
        EXPECT_FALSE(iva.isZero());
    }
    EXPECT_EQ(desglose.raw(), iva.raw());
    if (c.electronica) {
        const QString digitos = uno("CAE_CODBARRAS_NUMERO");
        ASSERT_EQ(digitos.size(), 40);
        EXPECT_EQ(digitosDeBarras(uno("CAE_CODBARRAS")), digitos);
        EXPECT_EQ(digitos.mid(11, 2), QLatin1String(c.letra) == QLatin1String("E") ? "19" : "01");
    }
    // What the current account charges.
    const QVariant debe = consultar(
        QStringLiteral("SELECT SUM(Debe) FROM CtaCte WHERE IdFactura = %1 AND Operacion = 'DC'").arg(nro));
    if (!debe.isNull()) {
        EXPECT_EQ(platform::CCur(debe).raw(), guardado.raw());
    }

    EXPECT_EQ(consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(nro))
                  .toString(),
              QStringLiteral("S"));
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CamposTodosCasos, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.nombre); });

}  // namespace
