#pragma once

#include "accounts/clsAsientosItems.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The accounting journal on the session's BaseContabilidad: the reversing entry of an entry whose
// voucher was annulled, and the deletion of an entry with its lines. Each is one transaction on
// the journal. It also carries an entry's header values and a list of lines, which the two
// operations do not use.
class clsAsientos {
public:
    clsAsientos();

    // The line list back to one empty slot; the header values stay.
    void Clear();

    QString TipoComp;
    QDateTime Fecha;
    QString Detalle;

    // Writes entry N (the highest number plus one; the next one when another writer took it
    // meanwhile, a few times) with the voucher type of entry Asiento, the date and text given and
    // every line of Asiento with debit and credit exchanged, dated Fecha. Answers N; 0 after a
    // message when Asiento does not exist; -1, with nothing written, when a step failed, after a
    // message of its own when the journal cannot be read (not open).
    std::int32_t InvertirAsiento(std::int32_t Asiento, const QDateTime &Fecha, const QString &DetalleAsiento);

    // Deletes the entry and its lines together and logs it; false, with nothing deleted, for 0 or
    // a failure.
    bool EliminarAsiento(std::int32_t Asiento);

    // The line list: a slot may be empty.
    std::vector<std::unique_ptr<clsAsientosItems>> &Items() { return m_items; }

private:
    std::vector<std::unique_ptr<clsAsientosItems>> m_items;
};
