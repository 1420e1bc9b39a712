#pragma once

#include "selectors/ListasMaestras.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;

// A labelled drop-down list over one master table inside a frame: the host reads the chosen row's
// id (-1 for the first and the empty item) and its text. The list is filled when the control is
// created.
class ComboMaestro : public QWidget {
    Q_OBJECT
protected:
    ComboMaestro(QWidget *parent, const QString &caption, const QString &nombreLista);

    // The item value of the selection; error 381 when nothing is selected.
    std::int32_t Valor() const { return ListasMaestras::ValorSeleccionado(m_lista); }
    QString Texto() const;
    void Llenar(const ListasMaestras::Relleno &relleno) { ListasMaestras::Llenar(m_lista, relleno); }
    QComboBox *lista() const { return m_lista; }

private:
    QGroupBox *m_marco;
    QLabel *m_etiqueta;
    QComboBox *m_lista;
};
