#pragma once

#include "platform/report/DisenoInforme.h"
#include "platform/report/FormulaInforme.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::db {
class Recordset;
}

namespace platform::report {

// The rows a report reads: its fields and their values.
struct DatosInforme {
    QStringList campos;
    std::vector<std::vector<QVariant>> filas;

    // Every row of an open recordset, from its first.
    static DatosInforme DeRecordset(db::Recordset &rs);
};

// A report opened from its file, with what a run sets on it before printing: the data, formula
// texts, record sorts, section switches, the record selection, the paper and boxes added at run
// time. Look-ups by name are exact: a name in another case is not found.
class Informe {
public:
    explicit Informe(DisenoInforme diseno, QString ruta = {});
    static std::unique_ptr<Informe> Abrir(const QString &ruta);

    const DisenoInforme &diseno() const { return m_diseno; }
    const QString &ruta() const { return m_ruta; }
    QString titulo() const { return m_diseno.titulo; }
    void setTitulo(const QString &titulo) { m_diseno.titulo = titulo; }

    void setDatos(DatosInforme datos);
    const DatosInforme &datos() const { return m_datos; }
    // The fields of the report's table: the data's once bound, else the design's.
    const QStringList &campos() const;
    // The column of a field of the table; error 9 when there is none of that name.
    int campo(const QString &nombre) const;

    // Sets the text of a formula field: error 9 when the report has none of that name, 20515 when
    // the text does not parse (the formula keeps its text).
    void setFormula(const QString &nombre, const QString &texto);
    QString formula(const QString &nombre) const;
    FormulaInforme formulaParseada(const QString &nombre) const;

    // Direction 0 ascending, 1 descending, 2 the report's own order.
    void agregarOrden(int columna, int direccion);
    const std::vector<std::pair<int, int>> &ordenes() const { return m_ordenes; }

    int cantidadSecciones() const { return int(m_diseno.secciones.size()); }
    // Error 9 when the report has no section of that name.
    SeccionInforme &seccion(const QString &nombre);
    // Adds a filled box from (x1, y1) to (x2, y2), twips within the section.
    void agregarCaja(const QString &seccion, double x1, double y1, double x2, double y2, const QColor &color);
    // The width of the section: the page's, within its margins.
    double anchoSeccion() const;

    // Error 20515 when the text does not parse; the earlier selection stays then.
    void setSeleccion(const QString &texto);
    const QString &seleccion() const { return m_seleccion; }
    FormulaInforme seleccionParseada() const;

    // Codes as the request gives them; the ones the engine does not know keep the report's own.
    void setOrientacion(int codigo) { m_orientacion = codigo; }
    void setTamanoPapel(int codigo) { m_tamanoPapel = codigo; }
    int orientacion() const;  // 1 portrait, 2 landscape
    int tamanoPapel() const;  // 1 Letter, 5 Legal, 9 A4
    // The page in twips, as the orientation and paper give it.
    QSizeF pagina() const;

private:
    int buscarCampo(const QString &tabla, const QString &campo) const;

    DisenoInforme m_diseno;
    QString m_ruta;
    DatosInforme m_datos;
    bool m_conDatos = false;
    std::vector<std::pair<int, int>> m_ordenes;
    QString m_seleccion;
    int m_orientacion = 0, m_tamanoPapel = 0;
};

}  // namespace platform::report
