#pragma once

#include "platform/printer/Documento.h"
#include "platform/report/DisenoInforme.h"

#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform::report {

class Informe;

// One value a printed section showed: its raw value (a text for the fixed texts) and its text.
struct ValorImpreso {
    QVariant valor;
    QString texto;
    bool esTexto = true;
    bool dato = false;  // a field, formula, sum or special value, not a fixed text
    QString titulo;     // the object's column caption
};

// One section as it came out, its values left to right.
struct SeccionImpresa {
    QString nombre;
    Area area = Area::Detail;
    std::vector<ValorImpreso> valores;
};

// A report run through its records: the pages, the sections in the order they printed, the group
// tree and the records selected.
struct ResultadoInforme {
    printer::Documento documento;
    QSizeF pagina;  // twips
    int tamanoPapel = 9, orientacion = 1;
    std::vector<SeccionImpresa> secciones;
    QStringList arbol;  // one entry per group header printed, indented two blanks per level
    long registros = 0;
};

// Runs the report: selection, groups and sorts over its data, then sections page by page. A
// selection or formula that no longer parses is error 20515.
ResultadoInforme Renderizar(const Informe &informe);

}  // namespace platform::report
