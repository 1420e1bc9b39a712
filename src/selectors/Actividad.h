#pragma once

#include "controls/ControlActividad.h"
#include "selectors/BusquedaPorCodigo.h"

// The activity of customers or suppliers (table ClientesActividades) chosen by its code. The
// lookup dialog places one as its activity filter; the advanced customer filter filters by its id.
class Actividad : public BusquedaPorCodigo, public controls::ControlActividad {
    Q_OBJECT
public:
    explicit Actividad(QWidget *parent = nullptr);

    InputBox *ibxActividad;
    QToolButton *cmdFindActividad;
    QLabel *lblActividad;

    QWidget *Control() override { return this; }
    QString Text() const override { return BusquedaPorCodigo::Text(); }
    void SetText(const QString &value) override { BusquedaPorCodigo::SetText(value); }
    QString ClienteOProveedor() const override { return m_clienteOProveedor; }
    // Keeps the kind and points the search at that kind's activities of the company, every branch.
    void SetClienteOProveedor(const QString &value) override;
    bool VisibleEnPantalla() const override { return MarcoBusqueda::VisibleEnPantalla(); }
    void SetVisibleEnPantalla(bool value) override { SetVisibleEnPantallaMarco(value); }

    // Above 0 the chosen activity; -1 none chosen or the code names none; 0 the box left blank or
    // a lookup that failed.
    std::int32_t IdActividad() const { return m_id; }
    QString NombreActividad() const { return Label(); }

    // Searches the current kind's activities of the company and branch.
    void InitControl() override;

    QString SentenciaLista() const override;

protected:
    std::int32_t IdPorCodigo(const QString &codigo) const override;

private:
    QString TablaBusqueda() const;

    QString m_clienteOProveedor;
};
