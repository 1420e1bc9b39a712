-- The accounting journal, a database of its own that the host program opens: one row per entry and
-- its lines.
CREATE TABLE Asientos (
    Asiento LONG NOT NULL,
    Cuenta TEXT(50),
    TComp TEXT(50),
    Fecha DATETIME,
    Detalle TEXT(255),
    Carga DATETIME,
    Modificado DATETIME,
    CONSTRAINT PrimaryKey PRIMARY KEY (Asiento)
)
;
CREATE TABLE Asientos_Items (
    Id COUNTER,
    Asiento LONG,
    Cuenta TEXT(50),
    CuenDesc TEXT(100),
    Debe CURRENCY,
    Haber CURRENCY,
    Fecha DATETIME
)
;
CREATE INDEX ix_Asientos_Items_Asiento ON Asientos_Items (Asiento)
;
