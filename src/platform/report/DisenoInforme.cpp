/*
 * Builds a report design from a JSON file, from the paper and table down to the objects of each
 * section. Leer finds and reads the file, then DesdeJson walks the document, handing each section
 * to seccion, which hands each object to objeto. Missing properties mostly take the defaults of
 * the design's own structures. What cannot be defaulted (an unknown section name or object type, a
 * bad colour, no sections at all) ends in invalido, whose exception abandons the whole design, so
 * a caller never receives half of one. The origin is passed down all the way only to name the file
 * in that error.
 */
#include "platform/report/DisenoInforme.h"

#include "platform/files/Paths.h"
#include "platform/report/ErroresInforme.h"
#include "platform/runtime/ErrorState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::report {

namespace {

struct PrefijoArea {
    const char *prefijo;
    Area area;
};

// No prefix is the beginning of another, so the order of the entries does not matter. The match is
// case-sensitive.
constexpr PrefijoArea kPrefijos[] = {
    {"ReportHeaderSection", Area::ReportHeader}, {"PageHeaderSection", Area::PageHeader},
    {"GroupHeaderSection", Area::GroupHeader},   {"DetailSection", Area::Detail},
    {"GroupFooterSection", Area::GroupFooter},   {"ReportFooterSection", Area::ReportFooter},
    {"PageFooterSection", Area::PageFooter},
};

// Never returns, which lets callers such as tipoObjeto end with it instead of a return value.
[[noreturn]] void invalido(const QString &origen, const QString &que) {
    throw VbError(kErrorArchivoInvalido, QStringLiteral("El archivo de informe ") + origen +
                                             QStringLiteral(" no es válido: ") + que);
}

// Colours are written "#rrggbb".
std::optional<QColor> color(const QJsonValue &v, const QString &origen) {
    // Only an absent or null colour means none. A value of another JSON type reads as empty text,
    // which is no colour, and is refused.
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    const QColor c(v.toString());
    if (!c.isValid()) invalido(origen, QStringLiteral("color ") + v.toString());
    return c;
}

printer::Fuente fuente(const QJsonObject &o) {
    printer::Fuente f;
    // The value already in the font serves as the default, so a missing name or size, or a missing
    // font object, keeps what printer::Fuente starts with.
    f.nombre = o.value(QStringLiteral("nombre")).toString(f.nombre);
    f.tamano = o.value(QStringLiteral("tamano")).toDouble(f.tamano);
    f.negrita = o.value(QStringLiteral("negrita")).toBool();
    f.cursiva = o.value(QStringLiteral("cursiva")).toBool();
    f.subrayada = o.value(QStringLiteral("subrayada")).toBool();
    return f;
}

ObjetoInforme::Tipo tipoObjeto(const QString &t, const QString &origen) {
    static const std::pair<const char *, ObjetoInforme::Tipo> tipos[] = {
        {"texto", ObjetoInforme::Tipo::Texto},     {"campo", ObjetoInforme::Tipo::Campo},
        {"formula", ObjetoInforme::Tipo::Formula}, {"especial", ObjetoInforme::Tipo::Especial},
        {"suma", ObjetoInforme::Tipo::Suma},       {"caja", ObjetoInforme::Tipo::Caja},
    };
    // A missing type arrives here as empty text, matches nothing and is refused like an unknown
    // one.
    for (const auto &[nombre, tipo] : tipos)
        if (t == QLatin1String(nombre)) return tipo;
    invalido(origen, QStringLiteral("tipo de objeto ") + t);
}

ObjetoInforme objeto(const QJsonObject &o, const QString &origen) {
    ObjetoInforme r;
    r.tipo = tipoObjeto(o.value(QStringLiteral("tipo")).toString(), origen);
    r.texto = o.value(QStringLiteral("valor")).toString();
    // Without a caption of its own, the object takes what follows the first dot: "Informe.Total"
    // gives "Total". With no dot, indexOf answers -1, so mid starts at 0 and takes the whole text.
    r.titulo = o.value(QStringLiteral("titulo")).toString(r.texto.mid(r.texto.indexOf(QLatin1Char('.')) + 1));
    r.formato = o.value(QStringLiteral("formato")).toString();
    r.x = o.value(QStringLiteral("x")).toDouble();
    r.y = o.value(QStringLiteral("y")).toDouble();
    r.ancho = o.value(QStringLiteral("ancho")).toDouble();
    r.alto = o.value(QStringLiteral("alto")).toDouble();
    r.fuente = fuente(o.value(QStringLiteral("fuente")).toObject());
    // A missing text colour becomes black, while a missing fill stays empty, since no fill means a
    // frame only.
    r.color = color(o.value(QStringLiteral("color")), origen).value_or(QColor(Qt::black));
    r.relleno = color(o.value(QStringLiteral("relleno")), origen);
    const QString alineacion = o.value(QStringLiteral("alineacion")).toString();
    // Any other word, or none, leaves the default, left.
    if (alineacion == QLatin1String("derecha")) r.alineacion = ObjetoInforme::Alineacion::Derecha;
    if (alineacion == QLatin1String("centro")) r.alineacion = ObjetoInforme::Alineacion::Centro;
    return r;
}

SeccionInforme seccion(const QJsonObject &o, const QString &origen) {
    SeccionInforme s;
    s.nombre = o.value(QStringLiteral("nombre")).toString();
    // The name alone decides where the section prints; the file has no separate property for the
    // area.
    const auto area = AreaDeNombre(s.nombre);
    if (!area) invalido(origen, QStringLiteral("sección ") + s.nombre);
    s.area = area->first;
    // The number is stored for every area, so "PageHeaderSection2" gets 2 as well, but it means a
    // group only in group sections.
    s.nivel = area->second;
    s.alto = o.value(QStringLiteral("alto")).toDouble();
    s.fondo = color(o.value(QStringLiteral("fondo")), origen);
    s.suprimida = o.value(QStringLiteral("suprimida")).toBool();
    s.nuevaPaginaAntes = o.value(QStringLiteral("nuevaPaginaAntes")).toBool();
    s.nuevaPaginaDespues = o.value(QStringLiteral("nuevaPaginaDespues")).toBool();
    for (const QJsonValue &v : o.value(QStringLiteral("objetos")).toArray())
        s.objetos.push_back(objeto(v.toObject(), origen));
    return s;
}

QStringList textos(const QJsonValue &v) {
    QStringList r;
    // An element that is not text becomes an empty string and keeps its place; a value that is not
    // an array gives an empty list.
    for (const QJsonValue &e : v.toArray()) r << e.toString();
    return r;
}

}  // namespace

// "GroupHeaderSection2" gives the group header area and 2. The number is required and starts at 1,
// so "DetailSection", "DetailSection0" and "DetailSection1b" all give nullopt.
std::optional<std::pair<Area, int>> AreaDeNombre(const QString &nombre) {
    for (const PrefijoArea &p : kPrefijos) {
        const QLatin1String prefijo(p.prefijo);
        if (!nombre.startsWith(prefijo)) continue;
        bool ok = false;
        const int n = nombre.mid(prefijo.size()).toInt(&ok);
        if (!ok || n < 1) return std::nullopt;
        return std::make_pair(p.area, n);
    }
    return std::nullopt;
}

DisenoInforme DisenoInforme::Leer(const QString &ruta) {
    QFile archivo(Paths::resolve(ruta));
    // Checked before opening, so that a missing file and one that exists but cannot be opened give
    // different errors. The messages carry the path as the caller gave it, not the resolved one.
    if (ruta.isEmpty() || !archivo.exists())
        throw VbError(kErrorArchivoNoEncontrado, kNoSeEncuentraArchivo + ruta);
    if (!archivo.open(QIODevice::ReadOnly)) invalido(ruta, archivo.errorString());
    return DesdeJson(archivo.readAll(), ruta);
}

DisenoInforme DisenoInforme::DesdeJson(const QByteArray &json, const QString &origen) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Covers both text that does not parse, which leaves a null document, and valid JSON whose top
    // level is an array.
    if (!doc.isObject()) invalido(origen, error.errorString());
    const QJsonObject o = doc.object();
    DisenoInforme d;
    d.titulo = o.value(QStringLiteral("titulo")).toString();
    d.tabla = o.value(QStringLiteral("tabla")).toString(d.tabla);
    d.campos = textos(o.value(QStringLiteral("campos")));
    d.grupos = textos(o.value(QStringLiteral("grupos")));
    const QJsonObject formulas = o.value(QStringLiteral("formulas")).toObject();
    // Names and values are appended together, so the same index in both lists belongs to one
    // formula. QJsonObject keeps its keys sorted, so the order is by name, not the order written
    // in the file.
    for (auto it = formulas.begin(); it != formulas.end(); ++it) {
        d.formulas << it.key();
        d.valoresFormulas << it.value().toString();
    }
    const QJsonObject papel = o.value(QStringLiteral("papel")).toObject();
    // A missing paper object reads as an empty one, so orientation, size and margin keep the
    // design's defaults: portrait, A4 and 567 twips.
    d.orientacion = papel.value(QStringLiteral("orientacion")).toInt(d.orientacion);
    d.tamanoPapel = papel.value(QStringLiteral("tamano")).toInt(d.tamanoPapel);
    d.margen = papel.value(QStringLiteral("margen")).toDouble(d.margen);
    for (const QJsonValue &v : o.value(QStringLiteral("secciones")).toArray())
        d.secciones.push_back(seccion(v.toObject(), origen));
    // Guarantees that a design read from JSON has at least one section.
    if (d.secciones.empty()) invalido(origen, QStringLiteral("no tiene secciones"));
    return d;
}

}  // namespace platform::report
