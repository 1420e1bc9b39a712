#pragma once

#include "controls/RecordsetModel.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/ParallelReaders.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace controls {
class ControlActividad;
}

// "C" makes the lookup's activity filter offer customer activities, anything else supplier
// activities. Program-wide; nothing assigns it yet, so the filter offers supplier activities.
inline QString BusquedaClienteOProveedor;

// The modal lookup window behind every search: runs a statement on the main connection, lets
// the user narrow the rows (one column or all), sort and filter them, and returns the chosen
// row's return column.
class frmBuscar2 : public QDialog {
    Q_OBJECT
public:
    explicit frmBuscar2(QWidget *parent = nullptr);
    ~frmBuscar2() override;

    // The one window the search opener uses.
    static frmBuscar2 &Instancia();

    QWidget *picSearch;
    QTableView *DataGrid;
    // The activity filter; none while the selection controls have not installed their maker.
    controls::ControlActividad *Actividades = nullptr;
    QCheckBox *chkBuscarPorTodo;
    QPushButton *cmdExportarAExcel;
    QWidget *Picture1;
    QLabel *lblSearch;
    QLineEdit *txtSearch;

    QString OpenSearch(QString &SQL, QString &ReturnField, QString &LargeField, QString &OrderField,
                       QString &GroupBy, QString &FiltrarPor, bool DevolverSiHay1Solo);
    void CloseSearch();
    QString ReturnValue();
    static qint64 TimeStamp(const QDateTime &pDate);

    // The window's reactions, called by its Qt events and callable by code.
    void Buscar();
    void BuscarMientrasEscribe();
    void OrdenarPorColumna(int columna);
    void ExportarAExcel();
    void PrimeraVista();

    // The kind of activity the filter offers, fixed as the window loads: "C" or "P".
    const QString &ClienteOProveedorActividad() const { return m_clienteOProveedor; }

    // Waits, yielding to the event queue, until `abierta` answers true; false after more than
    // 15 whole seconds by the program's clock.
    static bool EsperarApertura(const std::function<bool()> &abierta);
    // The same wait; a time-out is told to the user.
    static bool EsperarRecordset(const std::function<bool()> &abierta);

    const QString &SentenciaBase() const { return m_base; }
    const QString &SentenciaActual() const { return m_actual; }
    // The statement of the last open, as sent to the connection.
    const QString &SentenciaAbierta() const { return m_abierta; }
    const RecordsetModel &Modelo() const { return m_modelo; }

    void done(int resultado) override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Cargar();
    void CrearActividades();
    int ArribaFiltro() const;
    int AltoFiltro() const;
    void Liberar();
    // The grid's rows: `cuerpo` ordered by `orden` (none when empty), read as the grid shows them.
    // A search says which list it narrows (see PagedQuery::Narrowing).
    void Abrir(const QString &cuerpo, const QString &orden,
               const platform::db::PagedQuery::Narrowing &busqueda = {});
    void Enlazar();
    void DimensionarColumnas();
    void DimensionarGrilla(long filas);
    void Reacomodar();
    bool TeclaDeVentana(int keyCode);
    void EnfocarBusqueda();

    RecordsetModel m_modelo;
    std::unique_ptr<platform::db::PagedQuery> m_filas;
    platform::db::PagedQuery::Narrowing m_busqueda;  // the search on screen; none for the whole list
    // Read a search over a large table in key ranges at once, on connections that last only while
    // the read runs.
    platform::db::ParallelReaders m_lectores;
    QString m_base, m_actual, m_abierta;
    QString m_returnField, m_largeField, m_orderField, m_agrupar;
    QString m_resultado, m_filtrarPor;
    QString m_ultimaColumna, m_direccion;
    bool m_filtroActividad = false;
    QString m_clienteOProveedor = QStringLiteral("P");
    bool m_primeraPendiente = false;
    bool m_consultaVacia = false;
    bool m_cargada = false;
};
