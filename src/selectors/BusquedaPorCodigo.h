#pragma once

#include "selectors/MarcoBusqueda.h"

#include <cstdint>

class QLabel;

// One code-lookup control: the fixed texts, columns and layout of its kind.
struct DisenoBusqueda {
    const char *tabla;
    const char *columnaCodigo;  // typed by the user, returned by the search
    const char *columnaId;
    const char *captionCaja;
    const char *noEncontrado;
    const char *textoEspera;
    int anchoCajaTwips;
    int textLeftTwips;
    int xBotonTwips;
    int xEtiquetaTwips;
    const char *nombreCaja;
    const char *nombreBoton;
    const char *nombreEtiqueta;
};

// The pattern of the code-lookup controls (activities, zones, brands, price lists): a box for the
// code with its search over the master table, a find button and a label with the found row's name.
// Leaving the box looks the code up under the conditions of the box's search; the label shows the
// name or the not-found text and the control keeps the row's id, which the window reads.
class BusquedaPorCodigo : public MarcoBusqueda {
    Q_OBJECT
public:
    QString Text() const;
    void SetText(const QString &value);
    // The label's text; setting it applies the width rule and leaves the id as it is.
    QString Label() const;
    void SetLabel(const QString &value);

    // Loads the control's list behind the wait window; CloseDB releases it.
    void OpenDB();
    void CloseDB();
    // Empties the box and the label, forgets the id and points the box's search anew.
    virtual void InitControl() = 0;
    // The statement OpenDB opens.
    virtual QString SentenciaLista() const = 0;

protected:
    BusquedaPorCodigo(QWidget *parent, const DisenoBusqueda &diseno);
    ~BusquedaPorCodigo() override;

    // " Empresa=" and the current company, the condition every search of these controls starts with.
    static QString CondicionEmpresa();

    InputBox *caja() const { return m_caja; }
    QToolButton *boton() const { return m_boton; }
    QLabel *etiqueta() const { return m_etiqueta; }

    // Points the box's search at `columnas` + " WHERE " + `condiciones`, returning the code and
    // searching the name; validations look the code up under the same conditions.
    void ApuntarBusqueda(const QString &columnas, const QString &condiciones);

    struct Hallazgo {
        enum Clase { Encontrado, NoEncontrado, Fallo } clase;
        std::int32_t id;  // the row's id when found; -1 not found; 0 after a failure
    };
    // Runs a lookup statement: the label shows the first row's name (or the not-found text) and the
    // id comes from that same row; a statement that does not select the id column has its id
    // looked up by the row's code instead.
    Hallazgo Validar(const QString &sentencia);
    // Validar, and the text of the id found ("-1" when none) kept for Tag2.
    Hallazgo ValidarConMarca(const QString &sentencia);
    // The box's code looked up under the search's conditions, selecting the id column as well.
    QString SentenciaValidacion() const;
    // The id of a row with that code, for statements that do not select the id.
    virtual std::int32_t IdPorCodigo(const QString &codigo) const;

    // Empties the box and the label and forgets the chosen row.
    void Reiniciar();

    // The box hands over its lookup statement for a typed code: the code is looked up under the
    // search's conditions and the id kept.
    virtual void AlValidar(QString &sentencia);
    // The box was left with nothing but blanks, after any validation of the same exit: no row.
    virtual void AlDejarEnBlanco();

    void PintarPartes(const QColor &color) override;

    // The chosen row's id (see each control) and, for the controls that show it, its text.
    std::int32_t m_id = -1;
    QString m_tag;

private:
    void AplicarAncho();

    const DisenoBusqueda &m_diseno;
    InputBox *m_caja;
    QToolButton *m_boton;
    QLabel *m_etiqueta;
    QString m_condiciones;
    Lista m_lista;
};
