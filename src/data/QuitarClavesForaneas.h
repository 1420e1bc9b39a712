#pragma once

#include <QString>

// The text of a SQLite CREATE TABLE without its foreign keys: table constraints "FOREIGN KEY ..."
// are dropped whole, column clauses "REFERENCES ..." (with their CONSTRAINT name) are cut out.
// Private to src/data.
namespace data {

QString QuitarClavesForaneas(const QString &createTable);

}  // namespace data
