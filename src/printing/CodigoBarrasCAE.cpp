/*
 * Builds the barcode digits of an electronic invoice and answers questions about its CAE and
 * voucher type code. ObtenerCodigoBarras runs construir, which reads the voucher with its
 * customer, checks the CAE, issuer CUIT and point of sale because the parts have fixed widths,
 * joins them and appends the check digit. Two kinds of failure stay apart: unusable data goes
 * through rechazar, which shows a message and ends with an empty text, while a VbError reaches the
 * loop in ObtenerCodigoBarras, where the user may retry.
 */
#include "printing/CodigoBarrasCAE.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/fnGeneralesADO.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <optional>

namespace CodigoBarrasCAE {

namespace {

constexpr int kLargoCAE = 14;
constexpr int kLargoCUIT = 11;
constexpr int kMaximoBoca = 9999;
constexpr long kBaseErrores = 2147221504;

const QString kPrefijo = QStringLiteral("No se puede obtener el Codigo de Barras porque ");

QString nulo(const QVariant &v, const QVariant &porDefecto = QString()) {
    return basFuncionesCompartidas::NullDefault(v, porDefecto);
}

// The message of a datum that does not allow the code; the result is then empty.
std::optional<QString> rechazar(const QString &motivo) {
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(kPrefijo + motivo, platform::MsgStyle::Exclamation);
    // An optional that holds an empty text, not nullopt: ObtenerCodigoBarras dereferences the
    // result without testing it.
    return QString();
}

QString cuitEmisor() {
    const auto &s = mMainTramvale::Sesion();
    const QString clave = QStringLiteral("FE_Cuit_V1") + QStringLiteral(" Empresa:") +
                          QString::number(s.EmpresaActual) + QStringLiteral(" Sucursal:") +
                          QString::number(s.SucursalActual);
    const QString porDefecto = platform::Format(fnGeneralesADO::GetOption(QStringLiteral("CUIT"), -1, -1),
                                                QStringLiteral("##-########-##"));
    // The first read only asks whether this company and branch have an entry of their own; without
    // one the general key is read, and the CUIT option is the default for a missing value.
    QString cuit = mMainTramvale::LeerIniLocal(clave, QString());
    cuit = cuit.isEmpty() ? mMainTramvale::LeerIniLocal(QStringLiteral("FE_Cuit_V1"), porDefecto)
                          : mMainTramvale::LeerIniLocal(clave, porDefecto);
    // The default is formatted with dashes, 13 characters such as 20-12345678-9; the barcode needs
    // the bare 11.
    if (!cuit.trimmed().isEmpty()) cuit.remove(QLatin1Char('-'));
    return cuit;
}

// An empty text passes, so callers test the length first.
bool soloDigitos(const QString &texto) {
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

std::optional<QString> construir(std::int32_t nroInterno) {
    platform::db::Recordset rs;
    // Because of the join, a voucher whose customer row is gone comes back empty, just like an
    // unknown number.
    rs.open(QStringLiteral("SELECT f.Letra, c.CUIT, f.Tipo, f.Boca, f.CAE_VENCIMIENTO, f.CAE, f.IdCliente "
                           "FROM Facturas f, Clientes c WHERE f.NroInterno = ") +
                consultas::numero(nroInterno) + QStringLiteral(" AND f.IdCliente = c.IdCliente"),
            *mMainTramvale::Sesion().ConexionPrincipal);
    if (basFuncionesCompartidasADO::RecordsetVacio(&rs))
        return rechazar(QStringLiteral("la factura es incorrecta o no existe en la base de datos"));
    const QString cae = nulo(rs.value(QStringLiteral("CAE")));
    // The waiting marks FACTELEC and ESPERA stop here too, being shorter than 14.
    if (cae.size() != kLargoCAE)
        return rechazar(
            QStringLiteral("la factura no tiene CAE o el mismo no es correcto. Debe poseer 14 caracteres"));
    // A code that is not all digits would print bars the authority cannot read.
    if (!soloDigitos(cae))
        return rechazar(QStringLiteral("el CAE de la factura tiene caracteres que no son dígitos. CAE: ") +
                        cae);
    const QVariant vencimiento = rs.value(QStringLiteral("CAE_VENCIMIENTO"));
    if (vencimiento.isNull()) return rechazar(QStringLiteral("la factura no CAE VENCIMIENTO"));
    const QDate fecha = platform::CDate(vencimiento).date();
    // Padding keeps the date at 8 digits: 5 March 2024 gives 20240305.
    const QString textoVencimiento = QString::number(fecha.year()).rightJustified(4, QLatin1Char('0')) +
                                     QString::number(fecha.month()).rightJustified(2, QLatin1Char('0')) +
                                     QString::number(fecha.day()).rightJustified(2, QLatin1Char('0'));
    const QString cuit = cuitEmisor();
    if (cuit.size() != kLargoCUIT)
        return rechazar(QStringLiteral("el CUIT Emisor no posee 11 caracteres. CUIT: ") + cuit);
    const int tipo = static_cast<int>(platform::Val(nulo(rs.value(QStringLiteral("Tipo")), 0)));
    const QString letra = nulo(rs.value(QStringLiteral("Letra")));
    const long boca = platform::CLng(nulo(rs.value(QStringLiteral("Boca")), 0));
    // A fifth digit would move the CAE out of its place in the code.
    if (boca < 0 || boca > kMaximoBoca)
        return rechazar(
            QStringLiteral("el punto de venta de la factura no tiene 4 dígitos. Punto de venta: ") +
            QString::number(boca));
    // Widths 11 + 2 + 4 + 14 + 8 make 39 digits, 40 with the check digit. A Tipo 1 voucher with
    // letter B at point of sale 3 contributes 06 and 0003.
    const QString codigo =
        cuit + QString::number(CodigoTipoComprobante(tipo, letra)).rightJustified(2, QLatin1Char('0')) +
        QString::number(boca).rightJustified(4, QLatin1Char('0')) + cae + textoVencimiento;
    return codigo + ObtenerDigitoVerificadorModulo10(codigo);
}

}  // namespace

bool EsperaCAE(const QString &cae) {
    const QString marca = cae.trimmed();
    return marca == QLatin1String("FACTELEC") || marca == QLatin1String("ESPERA");
}

bool TieneCAE(const QString &cae) {
    // No trimming here, unlike EsperaCAE: blanks count towards the 14 and then fail the digit
    // test.
    return cae.size() == kLargoCAE && soloDigitos(cae);
}

int CodigoTipoComprobante(int tipo, const QString &letra) {
    if (tipo < 1 || tipo > 3) return 0;
    // C, E and M also appear in the sets below, so they have to be settled first: a C credit note
    // gives 10 + 3 = 13 here, but would give 5 + 3 = 8 from "BCT".
    if (letra.trimmed().toUpper() == QLatin1String("C")) return 10 + tipo;
    // The authority numbers export (E) and M vouchers apart from A.
    if (letra == QLatin1String("E")) return 18 + tipo;
    if (letra == QLatin1String("M")) return 50 + tipo;
    if (QStringLiteral("AME").contains(letra)) return tipo;
    if (QStringLiteral("BCT").contains(letra)) return 5 + tipo;
    return 0;
}

QString ObtenerDigitoVerificadorModulo10(const QString &digitos) {
    int impares = 0, pares = 0;
    // Index 0 is the first position, hence an odd one.
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        const QChar c = digitos.at(i);
        const int valor = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
        (i % 2 == 0 ? impares : pares) += valor;
    }
    const int suma = impares * 3 + pares;
    // For 12345, (1 + 3 + 5) * 3 + (2 + 4) = 33, so 7 completes 40. The outer remainder turns 10
    // into 0 when the sum already ends in 0.
    return QString::number((10 - suma % 10) % 10);
}

QString ObtenerCodigoBarras(std::int32_t nroInterno) {
    // Retry repeats the query and every check on a new recordset; a rejected voucher returns at
    // once, without this dialog.
    for (;;) {
        try {
            return *construir(nroInterno);
        } catch (const platform::VbError &e) {
            consultas::RestaurarPuntero();
            const int respuesta = platform::Dialogs().messageBox(
                e.description(), platform::MsgStyle::Critical | platform::MsgStyle::RetryCancel,
                QStringLiteral("Error:") + QString::number(e.number() + kBaseErrores) +
                    QStringLiteral(" en Tramvale"));
            if (respuesta != platform::MsgAnswer::Retry) return QString();
        }
    }
}

}  // namespace CodigoBarrasCAE
