#pragma once

#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Serial numbers of products (table ProductosNroSerie): one row per state of a serial, with the
// voucher that brought it in and the one that took it out. A change appends a row, the serial's
// current state (Ultimo "S"), and marks the earlier rows of the current company and branch as
// past. The object works on one product combination, whose current serials it loads (OpenClass)
// and keeps open.
//
// Serials never hold an apostrophe: Delete, Exists, Insert and Modify write "-" in its place, in
// the caller's variable too. A failing step asks Abort, Retry or Ignore.
class clsNumeroSerie {
public:
    // The date that stands for none (31/12/1899): an argument equal to it leaves its column Null,
    // and a Null column reads as it.
    static const QDateTime SinFecha;
    // What a date look-up that finds no row answers (30/12/1899).
    static const QDateTime FechaCero;

    clsNumeroSerie() = default;
    ~clsNumeroSerie();
    clsNumeroSerie(const clsNumeroSerie &) = delete;
    clsNumeroSerie &operator=(const clsNumeroSerie &) = delete;

    std::int32_t IdProducto() const { return m_idProducto; }
    void setIdProducto(std::int32_t valor) { m_idProducto = valor; }
    std::int32_t IdCombinacion() const { return m_idCombinacion; }
    void setIdCombinacion(std::int32_t valor) { m_idCombinacion = valor; }
    // The company and branch of the loaded set and of new rows when serials are kept apart.
    void setEmpresa(std::int32_t lngEmp) { m_empresa = lngEmp; }
    void setSucursal(std::int32_t lngsuc) { m_sucursal = lngsuc; }

    // Loads the current serials of the combination (values of 0 or less keep the object's), of
    // the object's company and branch only with NrosPorSucursal.
    void OpenClass(std::int32_t IdProducto, std::int32_t IdCombinacion, bool NrosPorSucursal);
    void CloseClass();
    // The loaded serials in order; nothing is touched when none is loaded.
    void GetNroSerie(QStringList &NroSerieArray, QStringList &EnStockArray,
                     std::vector<QDateTime> &FechaEntradaArray, std::vector<QDateTime> &FechaSalidaArray,
                     long &Count);
    // Removes the serial's current row (its past rows stay past).
    bool Delete(QString &NroSerie);
    // Adds the first state of a serial to the loaded combination; refuses (with a message) a
    // serial it already holds. blnNrosporSucursal receives the option "NroSerieEmpSuc".
    bool Insert(QString &NroSerie, const QString &EnStock, const QDateTime &FechaEntrada,
                const QDateTime &FechaSalida, std::int32_t FacturaEntrada, std::int32_t FacturaSalida,
                bool &blnNrosporSucursal);
    // Records a new state of the serial: its rows of the current company and branch become past
    // and a new current row is appended, both or neither; a serial with no row is inserted.
    bool Modify(QString &NroSerie, const QString &EnStock, const QDateTime &FechaEntrada,
                const QDateTime &FechaSalida, std::int32_t FacturaEntrada, std::int32_t FacturaSalida,
                bool &blnNrosporSucursal);
    // Whether the serial is among the loaded ones; the set stays on it. Failures answer false.
    bool Exists(QString &NroSerie);
    // How many current rows the serial has, anywhere, and the first one's values; with
    // InitializeClass the object loads that combination in every company and branch.
    long GetProducto(const QString &NroSerie, std::int32_t &IdProducto, std::int32_t &IdCombinacion,
                     bool InitializeClass, QString &EnStock, QDateTime &FechaEntrada, QDateTime &FechaSalida);

    // Undoes what a deleted or annulled voucher did to serial numbers: the rows it brought in go,
    // the serials it took out are back in stock. Both statements as one unit on ConexionPrincipal
    // (inside the caller's transaction when there is one); false, with nothing changed, when one
    // failed (its message shown).
    bool ReacomodarNroSeriePorFacturaBorrada(std::int32_t NroInterno);

    // Whether the loaded combination's serial is in stock now.
    bool CurrentEnStock(const QString &NroSerie);
    // One column of the serial, searched forward from the loaded set's current row.
    std::int32_t GetEntrada(const QString &Numero);
    std::int32_t GetSalida(const QString &Numero);
    QDateTime GetFechaEntrada(const QString &NumeroSerie);
    QDateTime GetFechaSalida(const QString &NumeroSerie);

private:
    enum class Paso { Hecho, Ignorado, Abortado };
    // Runs a step; a failure asks Abort, Retry or Ignore with the operation's part of the text.
    static Paso Intentar(const QString &parte, const std::function<void()> &paso);
    bool HayFilas() const;
    bool Buscar(const QString &NroSerie, bool desdeElPrimero);

    std::int32_t m_idProducto = 0;
    std::int32_t m_idCombinacion = 0;
    std::int32_t m_empresa = 0;
    std::int32_t m_sucursal = 0;
    std::unique_ptr<platform::db::Recordset> m_rs;  // the loaded set
};
