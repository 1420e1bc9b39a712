/*
 * Lays out the frame, caption and list shared by the drop-downs over a master table; the list is
 * still empty after this constructor, and a derived class fills it through Llenar.
 */
#include "selectors/ComboMaestro.h"

#include "controls/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using controls::APixeles;

ComboMaestro::ComboMaestro(QWidget *parent, const QString &caption, const QString &nombreLista)
    : QWidget(parent) {
    resize(APixeles(3600), APixeles(705));
    m_marco = new QGroupBox(this);
    m_marco->setGeometry(0, 0, APixeles(3600), APixeles(615));
    m_etiqueta = new QLabel(caption, m_marco);
    m_etiqueta->move(APixeles(120), APixeles(270));
    m_etiqueta->adjustSize();
    m_lista = new QComboBox(m_marco);
    m_lista->setObjectName(nombreLista);
    m_lista->setEditable(false);
    // Ends at 1500 + 1980 = 3480 twips, 120 short of the frame's 3600, the same margin the label
    // has on the left.
    m_lista->setGeometry(APixeles(1500), APixeles(210), APixeles(1980), m_lista->sizeHint().height());
    setFocusProxy(m_lista);
}

QString ComboMaestro::Texto() const {
    return m_lista->currentText();
}
