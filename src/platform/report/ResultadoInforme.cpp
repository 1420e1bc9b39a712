/*
 * Runs a report in one pass over its chosen records and yields both the drawn pages and a list of
 * the sections as printed. The constructor resolves field names to columns and parses the
 * formulas, then correr() filters and sorts the row indexes and walks them, closing and opening
 * groups where a key changes. Body sections go through seccion(), which decides on page breaks,
 * while page headers and footers are drawn directly by nuevaPagina() and cerrarPagina(). The
 * vertical position, the page number and the sums per group level are shared state, so the order
 * of these calls decides what is printed.
 */
#include "platform/report/ResultadoInforme.h"

#include "platform/printer/MedidaTexto.h"
#include "platform/report/Informe.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"

#include <algorithm>
#include <map>

namespace platform::report {

namespace {

using Fila = std::vector<QVariant>;

// "Ventas.Importe" gives "Importe"; a name without a dot is returned whole.
QString nombreCampo(const QString &valor) {
    const qsizetype punto = valor.indexOf(QLatin1Char('.'));
    return punto < 0 ? valor : valor.mid(punto + 1);
}

// Null is tested first, so it prints as nothing even when the object has a format. The defaults by
// type apply only without a format.
QString formatear(const QVariant &v, const QString &formato) {
    if (v.isNull()) return {};
    if (!formato.isEmpty()) return Format(v, formato);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return Format(v, QStringLiteral("dd/mm/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    return Format(v);
}

class Renderizador {
public:
    // Field names are looked up here, so an unknown group or sum field stops the run before a page
    // exists. The report is held by reference and must outlive the renderer.
    explicit Renderizador(const Informe &informe) : m_inf(informe), m_d(informe.diseno()) {
        m_r.pagina = informe.pagina();
        m_r.tamanoPapel = informe.tamanoPapel();
        m_r.orientacion = informe.orientacion();
        m_r.documento.nombre = m_d.titulo;
        // The lowest point the body may reach: page height less the bottom margin and the visible
        // page footers. With a height of 16838, a margin of 720 and a footer of 500 it is 15618.
        m_altoUtil = m_r.pagina.height() - m_d.margen;
        for (const SeccionInforme &s : m_d.secciones)
            if (s.area == Area::PageFooter && !s.suprimida) m_altoUtil -= s.alto;
        for (const QString &g : m_d.grupos) m_grupos.push_back(m_inf.campo(nombreCampo(g)));
        for (const QString &f : m_d.formulas) m_formulas.emplace(f, m_inf.formulaParseada(f));
        for (const SeccionInforme &s : m_d.secciones)
            for (const ObjetoInforme &o : s.objetos)
                if (o.tipo == ObjetoInforme::Tipo::Suma)
                    m_sumados.push_back(m_inf.campo(nombreCampo(o.texto)));
        // A field summed in several sections must appear once here, or acumular() would add each
        // of its values several times.
        std::sort(m_sumados.begin(), m_sumados.end());
        m_sumados.erase(std::unique(m_sumados.begin(), m_sumados.end()), m_sumados.end());
        // One slot per group level plus slot 0 for the whole report.
        m_sumas.assign(m_grupos.size() + 1, {});
    }

    // Can run once per object, since the result is moved out at the end.
    ResultadoInforme correr() {
        const std::vector<std::size_t> orden = registros();
        m_r.registros = long(orden.size());
        const Fila *primera = orden.empty() ? nullptr : &m_inf.datos().filas[orden.front()];
        // The first page gets the first record so that fields in its header have values; without
        // records the row is null and they print empty.
        nuevaPagina(primera);
        area(Area::ReportHeader, 0, primera);
        const Fila *anterior = nullptr;
        for (std::size_t i : orden) {
            const Fila &fila = m_inf.datos().filas[i];
            // With two groups, a change in the second alone gives 1: the level 2 footer prints for
            // the previous row, then the level 2 header for the new one. The first record has no
            // predecessor, so it opens every level.
            const std::size_t cambio = anterior ? nivelCambiado(*anterior, fila) : 0;
            if (anterior && cambio < m_grupos.size()) piesDeGrupo(cambio, anterior);
            for (std::size_t n = anterior ? cambio : 0; n < m_grupos.size(); ++n) {
                area(Area::GroupHeader, int(n + 1), &fila);
                m_r.arbol << QString(int(n) * 2, QLatin1Char(' ')) +
                                 formatear(fila[std::size_t(m_grupos[n])], {});
            }
            // Added after the old groups' footers, which must not count this row, and before the
            // detail, where a sum therefore already includes it.
            acumular(fila);
            area(Area::Detail, 0, &fila);
            anterior = &fila;
        }
        if (anterior) piesDeGrupo(0, anterior);
        area(Area::ReportFooter, 0, anterior);
        cerrarPagina(anterior);
        return std::move(m_r);
    }

private:
    // Returns row indexes, so the rows themselves are neither copied nor moved.
    std::vector<std::size_t> registros() const {
        const FormulaInforme seleccion = m_inf.seleccionParseada();
        std::vector<std::size_t> r;
        const auto &filas = m_inf.datos().filas;
        for (std::size_t i = 0; i < filas.size(); ++i)
            if (seleccion.selecciona(filas[i])) r.push_back(i);
        std::vector<std::pair<int, int>> claves;
        // Group columns lead the sort, ascending, so that equal keys lie together; otherwise a
        // group would open again each time its value came back. The requested sorts only order
        // records within the groups, and direction 2 adds no key.
        for (int g : m_grupos) claves.emplace_back(g, 0);
        for (const auto &o : m_inf.ordenes())
            if (o.second != 2) claves.push_back(o);
        if (claves.empty()) return r;
        // Stable, so records equal in all keys keep the order of the data.
        std::stable_sort(r.begin(), r.end(), [&](std::size_t a, std::size_t b) {
            for (const auto &[columna, direccion] : claves) {
                const int c = CompararValores(filas[a][std::size_t(columna)], filas[b][std::size_t(columna)]);
                if (c != 0) return direccion == 1 ? c > 0 : c < 0;
            }
            return false;
        });
        return r;
    }

    // Gives the outermost level that differs, counted from 0, or the number of groups when none
    // does. Inner levels close with it even if their own values are equal.
    std::size_t nivelCambiado(const Fila &a, const Fila &b) const {
        for (std::size_t n = 0; n < m_grupos.size(); ++n)
            if (CompararValores(a[std::size_t(m_grupos[n])], b[std::size_t(m_grupos[n])]) != 0) return n;
        return m_grupos.size();
    }

    // The footers of the groups from the innermost down to `desde`, whose sums start again.
    void piesDeGrupo(std::size_t desde, const Fila *fila) {
        // Sections and sums number groups from 1, so the loop ends above `desde` and never clears
        // slot 0, the report total. The footer prints before its sum is emptied.
        for (std::size_t n = m_grupos.size(); n > desde; --n) {
            area(Area::GroupFooter, int(n), fila);
            m_sumas[n].clear();
        }
    }

    void acumular(const Fila &fila) {
        for (int c : m_sumados) {
            const QVariant &v = fila[std::size_t(c)];
            if (v.isNull() || !EsNumero(v)) continue;
            const Currency importe = Currency::fromVariant(v);
            // Every level receives the value at once, so an outer total does not depend on the
            // inner ones being added up.
            for (auto &nivel : m_sumas) nivel[c] += importe;
        }
    }

    void area(Area a, int nivel, const Fila *fila) {
        // Level 0 takes all sections of the area; a group's call takes just those of its own
        // level.
        for (const SeccionInforme &s : m_d.secciones)
            if (s.area == a && (nivel == 0 || s.nivel == nivel)) seccion(s, fila, nivel);
    }

    void seccion(const SeccionInforme &s, const Fila *fila, int nivel) {
        if (s.suprimida) return;
        // At 15400, a section 300 high would end at 15700 and pass a limit of 15618, so it moves
        // to a new page. A page whose body is still empty is never broken, so a section taller
        // than the page prints there and does not push out blank pages.
        if (m_saltoPendiente || (s.nuevaPaginaAntes && m_y > m_inicioCuerpo) || m_y + s.alto > m_altoUtil) {
            if (m_y > m_inicioCuerpo) {
                cerrarPagina(fila);
                nuevaPagina(fila);
            }
        }
        m_saltoPendiente = false;
        dibujar(s, fila, nivel, m_y);
        m_y += s.alto;
        // The break waits for the next visible section, so one asked for after the last section
        // leaves no empty page.
        if (s.nuevaPaginaDespues) m_saltoPendiente = true;
    }

    void nuevaPagina(const Fila *fila) {
        m_r.documento.paginas.emplace_back();
        ++m_numeroPagina;
        m_y = m_d.margen;
        for (const SeccionInforme &s : m_d.secciones)
            if (s.area == Area::PageHeader && !s.suprimida) {
                dibujar(s, fila, 0, m_y);
                m_y += s.alto;
            }
        // Marks where the body begins; seccion() compares against it to tell whether anything has
        // been placed below the page headers.
        m_inicioCuerpo = m_y;
    }

    void cerrarPagina(const Fila *fila) {
        // The constructor took the footers' heights off this limit, so stacked from here they end
        // at the bottom margin.
        double y = m_altoUtil;
        for (const SeccionInforme &s : m_d.secciones)
            if (s.area == Area::PageFooter && !s.suprimida) {
                dibujar(s, fila, 0, y);
                y += s.alto;
            }
    }

    void rectangulo(double x, double y, double ancho, double alto, const QColor &color) {
        printer::Trazo t;
        t.tipo = printer::Trazo::Tipo::Rectangulo;
        t.x = x;
        t.y = y;
        t.ancho = ancho;
        t.alto = alto;
        t.color = color;
        m_r.documento.paginas.back().trazos.push_back(std::move(t));
    }

    void caja(const ObjetoInforme &o, double x, double y) {
        if (o.relleno) {
            rectangulo(x, y, o.ancho, o.alto, *o.relleno);
            return;
        }
        // The frame is four filled strips 15 twips thick, laid inside the box so that its outer
        // size stays as designed.
        constexpr double borde = 15;
        rectangulo(x, y, o.ancho, borde, o.color);
        rectangulo(x, y + o.alto - borde, o.ancho, borde, o.color);
        rectangulo(x, y, borde, o.alto, o.color);
        rectangulo(x + o.ancho - borde, y, borde, o.alto, o.color);
    }

    ValorImpreso valor(const ObjetoInforme &o, const Fila *fila, int nivel) const {
        ValorImpreso v;
        v.titulo = o.titulo;
        switch (o.tipo) {
            case ObjetoInforme::Tipo::Texto:
                v.valor = o.texto;
                break;
            case ObjetoInforme::Tipo::Campo:
                // Without a row the value stays invalid, which formatear() turns into an empty
                // text.
                if (fila) v.valor = (*fila)[std::size_t(m_inf.campo(nombreCampo(o.texto)))];
                break;
            case ObjetoInforme::Tipo::Formula: {
                static const Fila vacia;
                const auto it = m_formulas.find(o.texto);
                if (it != m_formulas.end()) v.valor = it->second.valor(fila ? *fila : vacia);
                break;
            }
            case ObjetoInforme::Tipo::Especial:
                if (o.texto == QLatin1String("pagina"))
                    v.valor = m_numeroPagina;
                else if (o.texto == QLatin1String("registros"))
                    v.valor = qlonglong(m_r.registros);
                else if (o.texto == QLatin1String("titulo"))
                    v.valor = m_d.titulo;
                break;
            case ObjetoInforme::Tipo::Suma: {
                // A group section reads its own level's slot. Other sections come with level 0 and
                // read the report total so far, which is final only once all records are through.
                const auto &sumas = m_sumas[std::size_t(std::min<int>(nivel, int(m_grupos.size())))];
                const auto it = sumas.find(m_inf.campo(nombreCampo(o.texto)));
                // No entry means no number was added at this level yet, and the sum shows as zero.
                v.valor = it == sumas.end() ? Currency(0).toVariant() : it->second.toVariant();
                break;
            }
            case ObjetoInforme::Tipo::Caja:
                break;
        }
        v.dato = o.tipo != ObjetoInforme::Tipo::Texto;
        // Values that are already text skip the object's format.
        v.esTexto = v.valor.typeId() == QMetaType::QString;
        v.texto = v.esTexto ? v.valor.toString() : formatear(v.valor, o.formato);
        return v;
    }

    void dibujar(const SeccionInforme &s, const Fila *fila, int nivel, double y) {
        const double x0 = m_d.margen;
        // The background goes first, as later strokes print over earlier ones.
        if (s.fondo) rectangulo(x0, y, m_r.pagina.width() - 2 * m_d.margen, s.alto, *s.fondo);
        SeccionImpresa impresa{s.nombre, s.area, {}};
        std::vector<std::pair<double, ValorImpreso>> valores;
        // Boxes first, so that the texts of the section print over them.
        for (const ObjetoInforme &o : s.objetos)
            if (o.tipo == ObjetoInforme::Tipo::Caja) caja(o, x0 + o.x, y + o.y);
        for (const ObjetoInforme &o : s.objetos) {
            if (o.tipo == ObjetoInforme::Tipo::Caja) continue;
            ValorImpreso v = valor(o, fila, nivel);
            texto(o, v.texto, x0 + o.x, y + o.y);
            valores.emplace_back(o.x, std::move(v));
        }
        // Sorted only for the printed section's list, since the strokes are already on the page.
        // Objects with the same x keep the design's order.
        std::stable_sort(valores.begin(), valores.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &[x, v] : valores) impresa.valores.push_back(std::move(v));
        m_r.secciones.push_back(std::move(impresa));
    }

    void texto(const ObjetoInforme &o, const QString &texto, double x, double y) {
        if (texto.isEmpty()) return;
        if (o.alineacion != ObjetoInforme::Alineacion::Izquierda && o.ancho > 0) {
            // In a width of 2000, a text 1500 wide leaves 500: right alignment moves it by 500,
            // centring by 250. A text wider than its object makes this negative and starts left of
            // it, so right alignment still keeps the right edge.
            const double libre = o.ancho - printer::MedidaTexto::ancho(o.fuente, texto);
            x += o.alineacion == ObjetoInforme::Alineacion::Derecha ? libre : libre / 2;
        }
        printer::Trazo t;
        t.x = x;
        t.y = y;
        t.texto = texto;
        t.fuente = o.fuente;
        t.color = o.color;
        m_r.documento.paginas.back().trazos.push_back(std::move(t));
    }

    const Informe &m_inf;
    const DisenoInforme &m_d;
    ResultadoInforme m_r;
    // Column of each group, outermost first.
    std::vector<int> m_grupos;
    std::map<QString, FormulaInforme> m_formulas;
    std::vector<int> m_sumados;
    std::vector<std::map<int, Currency>> m_sumas;  // per group level, 0 the whole report
    double m_y = 0, m_inicioCuerpo = 0, m_altoUtil = 0;
    int m_numeroPagina = 0;
    bool m_saltoPendiente = false;
};

}  // namespace

// A new renderer for each run, so page numbers and sums start afresh.
ResultadoInforme Renderizar(const Informe &informe) {
    return Renderizador(informe).correr();
}

}  // namespace platform::report
