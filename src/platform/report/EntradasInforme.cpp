/*
 * Turns text entries into changes on an Informe: a formula value, a sort order, or the switches of
 * one section. Each Aplicar function trims its entry, cuts it at its marks and returns without a
 * change when the marks it needs are missing. Formula values and sort fields go through
 * probarFormas, which retries a refused text in other letter cases, while section switches go
 * through cambiar. Both helpers catch VbError and leave it in ErrorState.
 */
#include "platform/report/EntradasInforme.h"

#include "platform/report/Informe.h"
#include "platform/runtime/ErrorState.h"

#include <functional>

namespace platform::report {

namespace {

// Tries the forms of a text in order until one is taken; the last failure stays recorded.
template <typename Intento>
bool probarFormas(const QString &texto, Intento intento) {
    for (const QString &forma : {texto, texto.toLower(), texto.toUpper(), PrimeraMayuscula(texto)}) {
        try {
            // Cleared before each try, so a form that is taken leaves no error behind from the
            // forms refused before it.
            ErrorState::clear();
            intento(forma);
            return true;
        } catch (const VbError &e) {
            ErrorState::set(e);
        }
    }
    return false;
}

// Expects the code in upper case. What follows GH or GF is carried over as it stands, so "GH2"
// gives "GroupHeaderSection2"; an unknown code gives an empty name, at which AplicarSeccion stops.
QString seccionDeCodigo(const QString &codigo) {
    if (codigo == QLatin1String("TITLE")) return QStringLiteral("ReportHeaderSection1");
    if (codigo == QLatin1String("HEADER")) return QStringLiteral("PageHeaderSection1");
    if (codigo.startsWith(QLatin1String("GH"))) return QStringLiteral("GroupHeaderSection") + codigo.mid(2);
    if (codigo == QLatin1String("DETAIL")) return QStringLiteral("DetailSection1");
    if (codigo.startsWith(QLatin1String("GF"))) return QStringLiteral("GroupFooterSection") + codigo.mid(2);
    if (codigo == QLatin1String("FOOTER")) return QStringLiteral("PageFooterSection1");
    return {};
}

// Each switch by itself: one that fails does not stop the next.
void cambiar(Informe &informe, const QString &seccion, const std::function<void(SeccionInforme &)> &cambio) {
    try {
        // The section is looked up inside the try, so a VbError from the lookup is recorded like
        // one from the change itself.
        cambio(informe.seccion(seccion));
    } catch (const VbError &e) {
        ErrorState::set(e);
    }
}

}  // namespace

QString PrimeraMayuscula(const QString &texto) {
    return texto.left(1).toUpper() + texto.mid(1).toLower();
}

void AplicarFormula(Informe &informe, const QString &entrada) {
    const QString texto = entrada.trimmed();
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    if (igual < 0) return;
    const QString nombre = texto.left(igual).trimmed();
    const qsizetype apostrofo = texto.indexOf(QLatin1Char('\''));
    const QString valor = (apostrofo < 0 ? texto.mid(igual + 1) : texto.mid(apostrofo)).trimmed();
    probarFormas(valor, [&](const QString &forma) { informe.setFormula(nombre, forma); });
}

void AplicarOrden(Informe &informe, const QString &entrada) {
    const QString texto = entrada.trimmed();
    if (!texto.contains(QLatin1Char('{'))) return;
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    const qsizetype llave = texto.indexOf(QLatin1Char('}'));
    if (punto < 0 || llave < punto) return;
    // In "+{Clientes.Nombre}" the point is at 10 and the brace at 17, so the six characters from
    // 11 on, "Nombre", are the field.
    const QString campo = texto.mid(punto + 1, llave - punto - 1).trimmed();
    const QChar signo = texto.at(0);
    const int direccion = signo == QLatin1Char('+') ? 0 : (signo == QLatin1Char('-') ? 1 : 2);
    int columna = -1;
    // The order is added only after a form was found, so columna never reaches the report with its
    // starting -1.
    if (probarFormas(campo, [&](const QString &forma) { columna = informe.campo(forma); }))
        informe.agregarOrden(columna, direccion);
}

void AplicarSeccion(Informe &informe, const QString &entrada) {
    const QString texto = entrada.trimmed();
    const qsizetype p1 = texto.indexOf(QLatin1Char(';'));
    if (p1 < 0) return;
    const qsizetype p2 = texto.indexOf(QLatin1Char(';'), p1 + 1);
    const qsizetype p3 = p2 < 0 ? -1 : texto.indexOf(QLatin1Char(';'), p2 + 1);
    const qsizetype p4 = p3 < 0 ? -1 : texto.indexOf(QLatin1Char(';'), p3 + 1);
    // The text between two semicolons; a missing first one gives an empty text, which is not "T",
    // so "DETAIL;T" shows the section and turns both page breaks off.
    const auto entre = [&texto](qsizetype a, qsizetype b) {
        if (a < 0) return QString();
        return b < 0 ? texto.mid(a + 1) : texto.mid(a + 1, b - a - 1);
    };
    const QString seccion = seccionDeCodigo(texto.left(p1).toUpper());
    if (seccion.isEmpty()) return;
    const bool visible = texto.mid(p1 + 1, 1) == QLatin1String("T");
    const bool antes = entre(p2, p3) == QLatin1String("T");
    const bool despues = entre(p3, p4) == QLatin1String("T");
    cambiar(informe, seccion, [visible](SeccionInforme &s) { s.suprimida = !visible; });
    cambiar(informe, seccion, [antes](SeccionInforme &s) { s.nuevaPaginaAntes = antes; });
    cambiar(informe, seccion, [despues](SeccionInforme &s) { s.nuevaPaginaDespues = despues; });
}

}  // namespace platform::report
