#pragma once

#include "platform/db/AdoTypes.h"
#include "platform/db/Field.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::db {

class Connection;
struct RecordsetImpl;

// An ADO-like client-side recordset: every row is read at open, so no statement stays live.
// Writes (AddNew/Update/Delete) go back to the base table by its key.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void open(const QString &sql, Connection &connection, CursorType cursor = CursorType::Static,
              LockType lock = LockType::ReadOnly);
    void close();
    void requery();
    bool isOpen() const;
    int state() const;

    bool BOF() const;
    bool EOF_() const;  // EOF is a macro of <cstdio>
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    long recordCount() const;       // -1 for a forward-only cursor, as ADO answers
    long absolutePosition() const;  // 1-based; -1 at BOF or EOF
    void setAbsolutePosition(long position);

    // A column of any row (0-based, as the rows stand, without the edit of the current one) read
    // without moving to it: a grid reads only the rows it shows, and the cursor stays put. Null
    // outside the rows and columns.
    QVariant valueAt(long row, int column) const;

    int fieldCount() const;
    Field &field(int index);
    // The field at that place, or nothing when closed or there is none: no error is raised.
    Field *fieldAt(int index);
    Field &field(const QString &name);  // throws VbError 3265 when there is no such field
    Field &operator[](const QString &name) { return field(name); }
    bool hasField(const QString &name) const;
    QVariant value(const QString &name) { return field(name).value(); }

    // ADO Find: one criterion "<column> <op> <value>" (=, <>, <, >, <=, >=, LIKE with * or %).
    // Moves to the first match from the current row (after skipping `skip` rows); EOF (or BOF
    // going backwards) when nothing matches.
    void find(const QString &criteria, long skip = 0, SearchDirection direction = SearchDirection::Forward);

    void addNew();
    // With LockType::BatchOptimistic a row added waits in the recordset until updateBatch(), which
    // sends the waiting rows together, as few statements as the engine takes; an edit or delete
    // goes at once as with the other locks. A recordset closed first drops them.
    void update();
    void updateBatch();
    void cancelUpdate();
    void deleteCurrent();
    bool editing() const;

    Connection *activeConnection() const;
    const QString &source() const;

private:
    std::unique_ptr<RecordsetImpl> d;
};

}  // namespace platform::db
