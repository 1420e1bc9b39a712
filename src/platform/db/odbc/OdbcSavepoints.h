#pragma once

#include <QString>
#include <QStringList>

namespace platform::db::odbc {

// What a statement does to the savepoints of the open transaction.
struct SavepointStep {
    enum class Kind {
        Plain,            // reads and writes rows: savepoints stay as they are
        Set,              // SAVEPOINT name
        RollbackTo,       // ROLLBACK TO SAVEPOINT name: later ones go
        Release,          // RELEASE SAVEPOINT name: it and later ones go
        EndsTransaction,  // COMMIT, ROLLBACK, BEGIN, START TRANSACTION: all go
        Other,            // anything else may end the transaction by itself
    };
    Kind kind = Kind::Plain;
    QString name;  // as written
};

// The savepoints a connection knows it has set in the open transaction, and releases held back.
// A release changes nothing but which savepoints exist: it may wait for the next statement that
// names a savepoint, and is not sent at all when the transaction ends first (which releases every
// savepoint), saving a round trip to the server. Only a release that cannot fail is held: one of a
// savepoint this connection set and still has.
class Savepoints {
public:
    static SavepointStep stepOf(const QString &sql);

    // Whether the release of `name` is held back rather than sent now.
    bool hold(const QString &name);
    // The held releases, in the order they were asked for; none is held afterwards.
    QStringList takeHeld();
    // The statement ran: the savepoints follow it.
    void ran(const SavepointStep &step);
    // A statement failed: the server may have ended the transaction.
    void forgetKnown() { m_known.clear(); }
    void clear();

private:
    qsizetype indexOf(const QString &name) const;

    QStringList m_known;  // oldest first
    QStringList m_held;
};

}  // namespace platform::db::odbc
