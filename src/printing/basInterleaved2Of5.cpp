/*
 * Builds the digits of the payment code of a voucher and the bar-and-space string that draws
 * digits as Interleaved 2 of 5. ObtenerCodigoPagoFacil joins fields from the voucher row, the
 * options and the session, then appends two check digits, the second taken over the first as well.
 * The code has no separators, so the field helpers pad and cut to a set width; a field of another
 * width would shift those after it. CodificarI2de5 works apart from this, on whatever digits it is
 * given. It and DigitoVerificadorPagoFacil change the text passed to them, so a caller who needs
 * it intact passes a copy.
 */
#include "printing/basInterleaved2Of5.h"

#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonListaPrecios.h"
#include "common/basVornCommonSistema.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeErrors.h"
#include "session/EstadoSesion.h"
#include "vouchers/basfnMontoComprobante.h"

#include <array>

namespace basInterleaved2Of5 {

namespace {

// Index into the session's ModulosActivos; when that entry is set, the payment code also carries
// the voucher's letter digit and number.
constexpr int kModuloClienteEspecial = 62;

// Indexed by the digit itself, so the order matters. Each pattern has exactly two wide elements
// out of five.
const std::array<const char *, 10> kPatrones = {"00110", "10001", "01001", "11000", "00101",
                                                "10100", "01100", "00011", "10010", "01010"};

// QChar::isDigit also accepts the digits of other scripts, whose codes lie above '9'; the second
// test refuses them, so the subtraction yields 0 to 9.
int digito(QChar c) {
    if (!c.isDigit() || c.unicode() > '9')
        platform::RuntimeErrors::raise(platform::RuntimeErrors::TypeMismatch);
    return c.unicode() - '0';
}

// Takes off blanks but not tabs or line ends, unlike QString::trimmed; a tab left in the text then
// raises in digito. A text of blanks alone comes back empty.
QString sinBlancosExtremos(const QString &texto) {
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto.at(fin - 1) == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio);
}

// Cutting comes first and keeps the leading characters, so the result has exactly ancho
// characters. "125" in 6 padded on the left is "000125"; "5" in 2 padded on the right is "50".
QString cortarARellenar(QString parte, int ancho, bool izquierda) {
    parte = parte.left(ancho);
    return izquierda ? parte.rightJustified(ancho, QLatin1Char('0'))
                     : parte.leftJustified(ancho, QLatin1Char('0'));
}

// Integer part and decimals of a number's text in the regional form (decimal comma).
QString anchoFijo(const QString &texto, int w1, int w2) {
    // Without a comma the whole text is the integer part and the decimals become zeros. With
    // widths 6 and 2, "125,5" gives "000125" and "50", and "125" gives "00012500".
    const qsizetype coma = texto.indexOf(QLatin1Char(','));
    const QString entero = coma < 0 ? texto : texto.left(coma);
    const QString decimales = coma < 0 ? QString() : texto.mid(coma + 1);
    return cortarARellenar(entero, w1, true) + cortarARellenar(decimales, w2, false);
}

// The amount used is the returned one; the two locals just fill the call's arguments. Amount field
// and percentage surcharge both start from this figure.
platform::Currency montoComprobante(std::int32_t nroInterno) {
    platform::Currency gravado, neto;
    return basfnMontoComprobante::fnMontoComprobante(nroInterno, true, false, false, true, true, true, true,
                                                     gravado, neto, false, false);
}

}  // namespace

QString PatronDigitoI2de5(int d) {
    return d >= 0 && d <= 9 ? QLatin1String(kPatrones[d]) : QString();
}

QString CodificarI2de5(QString &texto, bool conDigito) {
    texto = sinBlancosExtremos(texto);
    if (conDigito) {
        // Weights run from the last digit backwards, so the digit next to the check digit weighs 3
        // whatever the length. "123" sums 3*3 + 2*1 + 1*3 = 14, the remainder is 4 and the check
        // digit 6, giving "1236".
        int suma = 0, peso = 3;
        for (qsizetype i = texto.size() - 1; i >= 0; --i) {
            suma += digito(texto.at(i)) * peso;
            peso = peso == 3 ? 1 : 3;
        }
        const int r = suma % 10;
        // A remainder of 0 needs its own case, as 10 - 0 would add two characters.
        texto += QString::number(r == 0 ? 0 : 10 - r);
    }
    // Start pattern: narrow bar, narrow space, narrow bar, narrow space.
    QString barras = QStringLiteral("0202");
    // The first digit of a pair goes into the bars and the second into the spaces between them.
    // "12" mixes "10001" with "01001" and yields "1203020213". Every character passed digito, so
    // both patterns have five elements and at(j) stays in range.
    for (qsizetype i = 0; i + 1 < texto.size(); i += 2) {
        const QString barra = PatronDigitoI2de5(digito(texto.at(i)));
        const QString espacio = PatronDigitoI2de5(digito(texto.at(i + 1)));
        for (int j = 0; j < 5; ++j) {
            barras += barra.at(j);
            barras += espacio.at(j) == QLatin1Char('0') ? QLatin1Char('2') : QLatin1Char('3');
        }
    }
    // Stop pattern: wide bar, narrow space, narrow bar. It differs from the start, which lets a
    // reader tell the direction.
    return barras + QStringLiteral("120");
}

int DiaDelAnio(const QDate &fecha) {
    short anio = static_cast<short>(fecha.year());
    int dia = fecha.day();
    // Adds the full months before the date's own; January adds none. 5 February gives 31 + 5 = 36.
    for (short mes = 1; mes < fecha.month(); ++mes) dia += basVornCommon::DiasDelMes(mes, anio);
    return dia;
}

QString FechaJuliana(const QDate &fecha) {
    // 5 February 2024 gives "24036"; the zeros before the day keep the field at five digits.
    return QString::number(fecha.year()).right(2) +
           QString::number(DiaDelAnio(fecha)).rightJustified(3, QLatin1Char('0'));
}

long DiasEntreFechas(const QDateTime &primera, const QDateTime &segunda) {
    // Counts calendar days and ignores the time, so 23:59 to 00:01 of the next day is 1. The
    // result is negative when segunda is the earlier date.
    return static_cast<long>(primera.date().daysTo(segunda.date()));
}

QString CampoClientePagoFacil(std::int32_t idCliente) {
    QString numero = basVornCommon::ObtenerValorCampo(QStringLiteral("Clientes"), QStringLiteral("IdCliente"),
                                                      QString::number(idCliente), QStringLiteral("Numero"),
                                                      -1, -99, QString(), QString())
                         .left(14);
    if (!platform::IsNumeric(numero)) return QString();
    // Zeros go at the end, so "1234" becomes "12340000000000". Blanks inside the number turn into
    // zeros too, which keeps the field free of them.
    return numero.leftJustified(14, QLatin1Char('0')).replace(QLatin1Char(' '), QLatin1Char('0'));
}

QString ImporteAnchoFijo(platform::Currency importe, int w1, int w2) {
    return anchoFijo(platform::CStr(importe), w1, w2);
}

QString ImporteAnchoFijo2(platform::Currency importe, double porcentaje, int w1, int w2) {
    // The division comes after the product and in double: 1234,50 at 10 percent is 12345 / 100 =
    // 123,45, which widths 4 and 2 turn into "012345".
    const double valor = (importe * platform::Currency::fromDouble(porcentaje)).toDouble() / 100;
    return anchoFijo(platform::CStr(valor), w1, w2);
}

QString DigitoVerificadorPagoFacil(QString &texto) {
    texto = sinBlancosExtremos(texto);
    // The sum starts from the first digit, so an empty text has to be refused before at(0).
    if (texto.isEmpty()) platform::RuntimeErrors::raise(platform::RuntimeErrors::TypeMismatch);
    static constexpr std::array<int, 4> kPesos = {3, 5, 7, 9};
    long suma = digito(texto.at(0));
    // The first digit has weight 1 and the cycle starts at the second, hence i - 1; the sixth
    // digit weighs 3 again.
    for (qsizetype i = 1; i < texto.size(); ++i) suma += digito(texto.at(i)) * kPesos[(i - 1) % 4];
    // Both steps are integer arithmetic. "12345" sums 1 + 6 + 15 + 28 + 45 = 95, half is 47 and
    // the digit is 7.
    return QString::number(suma / 2 % 10);
}

QDateTime FechaMarcador() {
    return QDateTime(QDate(1899, 12, 31), QTime(0, 0));
}

QString ObtenerCodigoPagoFacil(platform::db::Recordset &c, bool conFechas, QDateTime primera,
                               const QDateTime &segunda, double porcentaje) {
    const auto nulo = [&](const char *columna, const QVariant &porDefecto) {
        return basFuncionesCompartidas::NullDefault(c.value(QLatin1String(columna)), porDefecto);
    };
    const std::int32_t nroInterno = platform::CLng(nulo("NroInterno", 0));
    // Padded with blanks to four characters so that a company number that is not numeric still
    // fills its field; a numeric one is rewritten with zeros in front, "12" as "0012".
    QString empresa =
        fnGeneralesADO::GetOption(QStringLiteral("EmpresaNumero"), -1, -1).left(4).leftJustified(4);
    if (platform::IsNumeric(empresa))
        empresa = platform::Format(platform::Val(empresa), QStringLiteral("0000"));
    const QString importe = ImporteAnchoFijo(montoComprobante(nroInterno), 6, 2);
    const QString cliente = CampoClientePagoFacil(platform::CLng(nulo("IdCliente", 0)));
    const QDateTime marcador = FechaMarcador();
    QDateTime vencimiento = primera;
    // The marker date means that no due date was given: the first instalment's is looked up, with
    // the voucher's date, or today when it has none, handed over as the default.
    if (vencimiento.date() == marcador.date()) {
        const QString fecha = nulo("Fecha", QString());
        QDateTime porDefecto =
            fecha.isEmpty() ? QDateTime(platform::Clock::today(), QTime(0, 0)) : platform::DateValue(fecha);
        vencimiento = basVornCommon::FechaVencimientoCuota(nroInterno, 1, porDefecto);
    }
    // Without dates the surcharge and its days stay as zeros, which still hold their six and two
    // places.
    QString recargo = QStringLiteral("000000"), dias = QStringLiteral("00");
    if (conFechas && segunda.date() != marcador.date()) {
        recargo = ImporteAnchoFijo2(montoComprobante(nroInterno), porcentaje, 4, 2);
        dias = platform::Format(static_cast<double>(DiasEntreFechas(primera, segunda)), QStringLiteral("00"))
                   .left(2);
    } else if (conFechas) {
        bool conIva = true;
        platform::Currency cero;
        recargo = ImporteAnchoFijo2(basVornCommon::InteresCuota(nroInterno, 2, conIva, cero), 4, 4, 2);
        QDateTime porDefecto = vencimiento;
        dias = platform::Format(
            static_cast<double>(basVornCommon::FechaVencimientoCuota(nroInterno, 2, porDefecto).date().day()),
            QStringLiteral("00"));
    }
    QString codigo =
        empresa + importe + FechaJuliana(vencimiento.date()) + cliente + QStringLiteral("0") + recargo + dias;
    if (mMainTramvale::Sesion().ModulosActivos[kModuloClienteEspecial]) {
        const QString letra = nulo("Letra", QString()).toUpper();
        if (letra == QLatin1String("A"))
            codigo += QLatin1Char('0');
        else if (letra == QLatin1String("B") || letra == QLatin1String("C"))
            codigo += QLatin1Char('1');
        codigo += platform::Format(platform::Val(nulo("Numero", 0)), QStringLiteral("000000000"));
    }
    // An empty company number leaves blanks at the start; they count in no check digit.
    QString base = codigo;
    // The check-digit routine trims its argument, so it gets copies and codigo keeps leading
    // blanks and its full width. The second digit covers the first one, so the order of the two
    // calls matters.
    const QString digito1 = DigitoVerificadorPagoFacil(base);
    QString conDigito = codigo + digito1;
    return codigo + digito1 + DigitoVerificadorPagoFacil(conDigito);
}

}  // namespace basInterleaved2Of5
