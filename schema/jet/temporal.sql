-- The template of the per-user temporary database (Temporal.mdb). The run creates its own work tables
-- (Tramelo, IgualarNros, BuscarComprobantes, GrillaDespachos, ...) when it needs them, and the log
-- creates its Log table in log.cri, a copy of this template. The template brings the two lists of
-- delivery notes in process of invoicing, which another program of the family fills, and the run's
-- work table Tramelo with its base columns.
CREATE TABLE RemitosVentaEnProcesoDeFacturacion (
    NroInterno LONG
)
;
CREATE TABLE RemitosCompraEnProcesoDeFacturacion (
    NroInterno LONG
)
;
-- The generation run's work table: one row per pending origin line. The run drops and creates it
-- again at its start; the review window and the billing analysis add their columns to it.
CREATE TABLE Tramelo (
    ultimoscaracteres TEXT(10),
    Tipo INTEGER,
    Boca LONG,
    Numero LONG,
    Letra TEXT(1),
    idLista LONG,
    IVA_Tipo INT,
    IdProducto LONG,
    Comision CURRENCY,
    idVendedor LONG,
    CantidadTotal CURRENCY,
    Precio CURRENCY,
    Alic_Iva CURRENCY,
    NroInterno LONG,
    idCliente LONG,
    Descuento CURRENCY,
    CodProdPrincipal TEXT(120),
    DescuentoTexto TEXT(20),
    DescuentoTotal CURRENCY,
    DescuentoPorc CURRENCY,
    Id COUNTER,
    id2 LONG,
    Detalle TEXT(255),
    PresupuestoConIva TEXT(1)
)
;
