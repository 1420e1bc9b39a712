#pragma once

#include "platform/printer/Fuente.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::report {

// Where a section prints, taken from the start of its name ("PageHeaderSection2" is the second
// section of the page header area).
enum class Area { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };

// One thing placed in a section, in twips from the section's top left corner.
struct ObjetoInforme {
    enum class Tipo { Texto, Campo, Formula, Especial, Suma, Caja };
    enum class Alineacion { Izquierda, Derecha, Centro };
    Tipo tipo = Tipo::Texto;
    QString texto;    // Texto: the text; Campo and Suma: the field; Formula: its name; Especial: what
    QString titulo;   // a detail field's column caption for the workbook export
    QString formato;  // the mask of a number or date
    double x = 0, y = 0, ancho = 0, alto = 0;
    printer::Fuente fuente;
    QColor color = Qt::black;
    std::optional<QColor> relleno;  // Caja: the fill, none for a frame only
    Alineacion alineacion = Alineacion::Izquierda;
};

struct SeccionInforme {
    QString nombre;
    Area area = Area::Detail;
    int nivel = 0;  // group sections: the group (1 is the outermost)
    double alto = 0;
    std::optional<QColor> fondo;
    bool suprimida = false;
    bool nuevaPaginaAntes = false;
    bool nuevaPaginaDespues = false;
    std::vector<ObjetoInforme> objetos;
};

// A report file as it was designed: the table it reads, its formulas, groups, sections and paper.
// The files are JSON; the README of this folder gives the format.
struct DisenoInforme {
    QString titulo;
    QString tabla = QStringLiteral("Informe");
    QStringList campos;           // the fields of the table, in order; empty takes the data's own
    QStringList grupos;           // the group fields, outermost first
    QStringList formulas;         // names, in order
    QStringList valoresFormulas;  // their design values, formula text
    int orientacion = 1;          // 1 portrait, 2 landscape
    int tamanoPapel = 9;          // 1 Letter, 5 Legal, 9 A4
    double margen = 567;          // twips around the page
    std::vector<SeccionInforme> secciones;

    // A missing file is error 53 "No se encuentra el archivo " + path; one that does not parse is
    // error 321, naming the file and what is wrong.
    static DisenoInforme Leer(const QString &ruta);
    static DisenoInforme DesdeJson(const QByteArray &json, const QString &origen);
};

// The area of a section name, and its group level for group sections; nullopt for a name that
// names no area.
std::optional<std::pair<Area, int>> AreaDeNombre(const QString &nombre);

}  // namespace platform::report
