#pragma once

#include <QString>

// The lines of a voucher as a grid shows them: row 0 is the heading, rows 1 and on the lines;
// cells are read as the text they show. The rates by product category are worked out over any
// grid that offers this.
class GrillaComprobante {
public:
    virtual ~GrillaComprobante() = default;
    virtual int Rows() const = 0;
    virtual QString TextMatrix(int fila, int columna) const = 0;
};
