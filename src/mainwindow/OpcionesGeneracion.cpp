/*
 * Turns the state of check boxes and lists into the texts kept in the ini file, and those texts
 * back into states. The writing side is Bandera, Digito, Id and Posicion. The reading side checks
 * the text before it touches a control, so one that does not fit leaves the control alone or comes
 * back as an empty optional. LeerValoresRetenidos stands apart: it fills a structure with the
 * export values and the CAE wait straight from the ini.
 */
#include "mainwindow/OpcionesGeneracion.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/mMainTramvaleIni.h"

#include <QCheckBox>
#include <QComboBox>
#include <cmath>

namespace OpcionesGeneracion {

namespace {

const QString Si = QStringLiteral("S");
const QString No = QStringLiteral("N");

QString dosDigitos(double valor) {
    return platform::Format(valor, QStringLiteral("00"));
}

}  // namespace

QString Bandera(bool marcado) {
    return marcado ? Si : No;
}

bool LeerBandera(const QString &valor) {
    // The comparison is exact, so "s" or "S " reads as unchecked.
    return valor == Si;
}

QString Digito(const QCheckBox *caja) {
    switch (caja->checkState()) {
        case Qt::Checked:
            return QStringLiteral("1");
        case Qt::PartiallyChecked:
            return QStringLiteral("2");
        default:
            return QStringLiteral("0");
    }
}

std::optional<int> LeerDigito(const QString &valor) {
    const double numero = platform::Val(valor);
    // "2" gives 2, while "1.5" and "3" give no value; a text that is no number reads as 0 and so
    // gives unchecked.
    if (numero == 0 || numero == 1 || numero == 2) return static_cast<int>(numero);
    return std::nullopt;
}

QString Id(const QComboBox *lista) {
    // The index is tested first because the data of no selection would convert to 0, which could
    // pass for a real id.
    return lista->currentIndex() < 0 ? QStringLiteral("-1") : QString::number(lista->currentData().toInt());
}

QString Posicion(const QComboBox *lista) {
    return QString::number(lista->currentIndex());
}

std::optional<int> Entero(const QString &valor) {
    if (!platform::IsNumeric(valor)) return std::nullopt;
    const double numero = platform::CDbl(valor);
    // Testing the fraction and the range before the cast keeps the cast defined: "12" gives 12,
    // "12.5" and "3000000000" give nothing.
    if (numero != std::trunc(numero) || std::abs(numero) > 2147483647.0) return std::nullopt;
    return static_cast<int>(numero);
}

void ElegirPorId(QComboBox *lista, const QString &valor, const std::function<void()> &alElegir) {
    if (!platform::IsNumeric(valor)) return;
    const double buscado = platform::CDbl(valor);
    for (int i = 0; i < lista->count(); ++i) {
        // The item has to be current before alElegir runs, and alElegir runs before the
        // comparison, so it also runs for the item that matches.
        lista->setCurrentIndex(i);
        if (alElegir) alElegir();
        if (lista->itemData(i).toDouble() == buscado) return;
    }
}

void ElegirPorPosicion(QComboBox *lista, const QString &valor) {
    const auto indice = Entero(valor);
    if (!indice || *indice < -1 || *indice >= lista->count()) return;
    lista->setCurrentIndex(*indice);
}

void ElegirPorPosicionNumerica(QComboBox *lista, const QString &valor) {
    // The fraction is dropped, so "2.7" picks index 2; an empty text reads as 0 and picks the
    // first item, if there is one.
    const double indice = std::trunc(platform::Val(valor));
    if (indice < -1 || indice >= lista->count()) return;
    lista->setCurrentIndex(static_cast<int>(indice));
}

bool ElegirPorTexto(QComboBox *lista, const QString &valor) {
    if (valor.isEmpty()) return false;
    const int indice = lista->findText(valor, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice < 0) return false;
    lista->setCurrentIndex(indice);
    return true;
}

QString TextoEsperaCAE(const QString &segundos) {
    const double s = platform::Val(segundos);
    // Up to 59 the seconds go out as they are, "30" giving 00:00:30. Above that they are split:
    // "90" gives 1 minute and 90 - 60 = 30 seconds, so 00:01:30.
    if (s > 59) {
        const double m = std::floor(s / 60);
        const double r = platform::Round(s - 60 * m);
        return QStringLiteral("00:") + dosDigitos(m) + QLatin1Char(':') + dosDigitos(r);
    }
    return QStringLiteral("00:00:") + dosDigitos(platform::Round(s));
}

void LeerValoresRetenidos(ValoresRetenidos &v) {
    using mMainTramvale::LeerIniLocal;
    v.ExpoPais = LeerIniLocal(QStringLiteral("PF_EXPO_PAIS"), QStringLiteral("ARGENTINA"));
    v.ExpoDestino = LeerIniLocal(QStringLiteral("PF_EXPO_DESTINO"), QStringLiteral("250"));
    v.ExpoConditions = LeerIniLocal(QStringLiteral("PF_EXPO_CONDITIONS"), QStringLiteral("FOB"));
    // A value that does not convert leaves the one held before.
    const auto convertir = [](auto &destino, auto conversion) {
        try {
            // The assignment happens only once the conversion has returned, so a throw leaves the
            // old value; the error is recorded and the remaining keys are still read.
            destino = conversion();
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
    };
    convertir(v.ExpoIdPaisesCuit, [] {
        return platform::CInt(
            LeerIniLocal(QStringLiteral("PF_EXPO_FACELEC_IDPAISESCUIT"), QStringLiteral("0")));
    });
    convertir(v.ExpoMonedaCotizacionParaIva, [] {
        return platform::CDbl(
            LeerIniLocal(QStringLiteral("PF_EXPO_MONEDACOTIZACIONPARAIVA"), QStringLiteral("1")));
    });
    v.ExpoCodigoMoneda = LeerIniLocal(QStringLiteral("PF_EXPO_FACELEC_CODIGOMONEDA"), QStringLiteral("PES"));
    convertir(v.ExpoPermisoEmbarqueDestino, [] {
        return platform::CInt(
            LeerIniLocal(QStringLiteral("PF_EXPO_FACELEC_PERMISOEMBARQUEDESTINO"), QStringLiteral("0")));
    });
    v.TiempoEsperaCAE = TextoEsperaCAE(LeerIniLocal(QStringLiteral("PC_Time_CAE"), QStringLiteral("30")));
}

}  // namespace OpcionesGeneracion
