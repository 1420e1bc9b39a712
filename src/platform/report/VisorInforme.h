#pragma once

#include "platform/report/ResultadoInforme.h"

#include <QWidget>

class QListWidget;
class QScrollArea;

namespace platform::report {

class PaginasInforme;

// The viewer of a report run: its pages one under another, scaled to the viewer's width, and the
// group tree beside them, hidden until asked for.
class VisorInforme : public QWidget {
    Q_OBJECT
public:
    explicit VisorInforme(QWidget *parent = nullptr);

    void mostrar(ResultadoInforme resultado);
    const ResultadoInforme &resultado() const { return m_resultado; }
    bool arbolVisible() const;
    void setArbolVisible(bool visible);
    QListWidget *arbol() const { return m_arbol; }

private:
    ResultadoInforme m_resultado;
    QListWidget *m_arbol;
    QScrollArea *m_desplazamiento;
    PaginasInforme *m_paginas;
};

}  // namespace platform::report
