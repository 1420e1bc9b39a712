#pragma once

#include <QWidget>
#include <array>

class InputBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class frmClientesBusquedaAvanzada;

// Restricts a report's query to all customers (or suppliers) or to a range of their numbers, with
// a search for each end and the advanced filter (province, activity, state, country), whose
// choices stay in force while the control lives. The host sets TipoCliente once and asks GetSQL.
class Clientes : public QWidget {
    Q_OBJECT
public:
    explicit Clientes(QWidget *parent = nullptr);

    std::array<QRadioButton *, 2> optBetweenCliente;
    QGroupBox *fraClientes;
    std::array<InputBox *, 2> ibxClientes;
    std::array<QToolButton *, 2> cmdFind;
    std::array<QLabel *, 2> lblClientes;
    QPushButton *cmdAvanzada;
    frmClientesBusquedaAvanzada *BusquedaAvanzada;

    // The condition: the range (or "1=1"), the kind and the advanced criteria, every column behind
    // the prefix, which the caller gets back completed ("Clientes." when empty).
    QString GetSQL(QString &ClientesPrefix) const;
    // "C" customers, "P" suppliers; sets the option captions.
    void SetTipoCliente(const QString &value);
    QString TipoCliente() const { return m_tipoCliente; }

    // The reactions of the parts, called by their events and callable by code.
    void ElegirOpcion(int Index);
    void Buscar(int Index);
    void MostrarNombre(int Index);
    void MostrarAvanzada();

private:
    QString CondicionBusqueda() const;

    QString m_tipoCliente;
};
