-- The family database (SS.mdb) in the Jet dialect. Another program of the family owns these tables,
-- which hold every column this program reads or writes. schema/mysql/family.sql names the same
-- tables, columns and indexes.
-- Each statement is ended by a line holding only a semicolon. A COUNTER column is its table's key on
-- its own: the SQLite driver turns it into the row id, so it never shares a PRIMARY KEY.
-- Index names are unique in the whole file because SQLite keeps them per database.

-- Companies and branches: a company has Referencia 0, a branch has its company's CodEmpresa.
CREATE TABLE Empresas (
    CodEmpresa LONG NOT NULL,
    Nombre TEXT(100),
    Referencia LONG,
    CONSTRAINT pk_Empresas PRIMARY KEY (CodEmpresa)
)
;
-- One row per company and branch, one text column per option ("S" = yes).
CREATE TABLE Opciones (
    Empresa LONG NOT NULL,
    Sucursal LONG NOT NULL,
    RazonSocial TEXT(255),
    CUIT TEXT(255),
    Domicilio TEXT(255),
    Localidad TEXT(255),
    Provincia TEXT(255),
    MonedaDefault TEXT(255),
    MonedaCorriente TEXT(255),
    Decimales TEXT(255),
    DecimalesCantidad TEXT(255),
    DecimalesPrecio TEXT(255),
    DecimalesUnidades TEXT(255),
    EmpresaLetra TEXT(255),
    EmpresaLetraNoInscripto TEXT(255),
    EmpresaLetraExento TEXT(255),
    EmpresaLetraMonotributo TEXT(255),
    EmpresaNumero TEXT(255),
    CalculaIVA TEXT(255),
    InteresIVA TEXT(255),
    RecalcularSiempreMontoComprobante TEXT(255),
    EsAgenteDeRetencionDeIIBB TEXT(255),
    EsAgenteDeRetencionDeIIBB_PciaBsAs TEXT(255),
    RetIIBB_BA_Percepcion_Default TEXT(255),
    RetIIBB_BA_Percepcion_Min TEXT(255),
    RetIIBB_BA_Retencion_Default TEXT(255),
    RetIIBB_CABA_Percepcion_Default TEXT(255),
    RetIIBB_CABA_Retencion_Default TEXT(255),
    LetraRemitoAutomatico TEXT(255),
    LimiteCajas TEXT(255),
    FactImprimirSoloDescripcion TEXT(255),
    ProductosCombinaciones TEXT(255),
    EnviarTarjetaACaja TEXT(255),
    LeyendaOpcionalLotes TEXT(255),
    NroSerieEmpSuc TEXT(255),
    ControlaOrigenAduanadelosProductos TEXT(255),
    CostoCalculadoPor TEXT(255),
    GenerarAsientosPorPeriodo TEXT(255),
    CodBarrasBandera TEXT(50),
    CodBarrasProducto TEXT(50),
    CodBarrasVerificador TEXT(50),
    CodBarrasPrecioEnteros TEXT(50),
    CodBarrasPrecioDecimales TEXT(50),
    CodBarrasCantidades TEXT(50),
    CodBarrasCustom TEXT(50),
    CodBarrasFlag TEXT(50),
    UsarCantidades TEXT(50),
    CONSTRAINT pk_Opciones PRIMARY KEY (Empresa, Sucursal)
)
;
CREATE TABLE Log (
    ID COUNTER,
    UserName TEXT(255),
    [Action] TEXT(255),
    ActionDateTime DATETIME,
    Description TEXT(255),
    MachineName TEXT(255)
)
;
CREATE TABLE ImpresorasFiscales (
    ImpresoraID LONG NOT NULL,
    Nombre TEXT(100),
    CONSTRAINT pk_ImpresorasFiscales PRIMARY KEY (ImpresoraID)
)
;
CREATE TABLE motivos_factura_electronica (
    Codigo TEXT(20) NOT NULL,
    Descripcion TEXT(255),
    CONSTRAINT pk_motivos_factura_electronica PRIMARY KEY (Codigo)
)
;
CREATE TABLE Provincias (
    Codigo LONG NOT NULL,
    Nombre TEXT(100),
    idPais LONG,
    Letra TEXT(1),
    CONSTRAINT pk_Provincias PRIMARY KEY (Codigo)
)
;
-- The VAT conditions behind Clientes.IVA_Tipo.
CREATE TABLE xTipoIva (
    Codigo LONG NOT NULL,
    TipoIva TEXT(50),
    CONSTRAINT pk_xTipoIva PRIMARY KEY (Codigo)
)
;
-- Shared code lists by Tabla ("PAISES", "Despachos_Origen"): Estado is the code, Valor its name.
CREATE TABLE xEstados (
    Tabla TEXT(50) NOT NULL,
    Estado LONG NOT NULL,
    Valor TEXT(100),
    CONSTRAINT pk_xEstados PRIMARY KEY (Tabla, Estado)
)
;
-- Customers (Tipo "C") and suppliers (Tipo "P").
CREATE TABLE Clientes (
    IdCliente LONG NOT NULL,
    Empresa LONG,
    Numero TEXT(20),
    Tipo TEXT(1),
    Nombre TEXT(100),
    IVA_Tipo LONG,
    CUIT TEXT(13),
    Domicilio TEXT(100),
    Localidad TEXT(100),
    CP TEXT(10),
    Provincia LONG,
    idPais LONG,
    IdActividad LONG,
    TELEFONO TEXT(50),
    Mail TEXT(100),
    WEB TEXT(100),
    DomicilioDeposito TEXT(100),
    HorarioDeposito TEXT(50),
    TelefonoDeposito TEXT(50),
    IdTransportista LONG,
    IdRetencionIIBB LONG,
    IdRetencionGanancia LONG,
    DescuentoHabitual TEXT(50),
    Activo TEXT(1),
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_Clientes PRIMARY KEY (IdCliente)
)
;
CREATE INDEX ix_Clientes_Numero ON Clientes (Empresa, Tipo, Numero)
;
-- The lookups list a company's customers by name.
CREATE INDEX ix_Clientes_Nombre ON Clientes (Empresa, Nombre)
;
CREATE TABLE Vendedores (
    IdVendedor LONG NOT NULL,
    Empresa LONG,
    Numero LONG,
    Nombre TEXT(100),
    Comision CURRENCY,
    Domicilio TEXT(100),
    IdUsuario LONG,
    Inactivo TEXT(1),
    CONSTRAINT pk_Vendedores PRIMARY KEY (IdVendedor)
)
;
-- Product groups: Referencia -1 on a group, the group's IdRubro on a sub-group.
CREATE TABLE Rubros (
    IdRubro LONG NOT NULL,
    Nombre TEXT(100),
    Referencia LONG,
    Empresa LONG,
    CONSTRAINT pk_Rubros PRIMARY KEY (IdRubro)
)
;
CREATE TABLE Productos (
    IdProducto LONG NOT NULL,
    Empresa LONG,
    Numero TEXT(30),
    Nombre TEXT(100),
    Rubro LONG,
    SubRubro LONG,
    BajaStock TEXT(1),
    Armado TEXT(1),
    ArmadoTipo TEXT(1),
    ManejaDespachos TEXT(1),
    UltimoProveedor LONG,
    FechaUltimaCompra DATETIME,
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_Productos PRIMARY KEY (IdProducto)
)
;
CREATE INDEX ix_Productos_Numero ON Productos (Empresa, Numero)
;
-- The sale and purchase VAT of a product live on its combinations, and combination 0 is the product itself.
CREATE TABLE ProductosCombinacionesCabecera (
    IdProducto LONG NOT NULL,
    IdCombinacion LONG NOT NULL,
    Descripcion TEXT(100),
    IVACompras TEXT(10),
    IVAVentas TEXT(10),
    CodBarras TEXT(50),
    PrecioCostoEstandar CURRENCY,
    CostoPPP CURRENCY,
    PPPHistorico CURRENCY,
    PrecioUltimaCompra CURRENCY,
    PrecioUltimaCompraIvaIncluido TEXT(1),
    CostoCalculadoMoneda LONG,
    CostoCalculado CURRENCY,
    ProveedorCalculo LONG,
    Ganancia DOUBLE,
    DescuentoRecargo DOUBLE,
    DescuentoRecargoPorcentaje DOUBLE,
    PuntoPedido CURRENCY,
    StockMax CURRENCY,
    StockMin CURRENCY,
    PrecioUltimaVenta CURRENCY,
    PrecioSugerido CURRENCY,
    UseNroSerie TEXT(1),
    Comision CURRENCY,
    ActCostoPrecioLista LONG,
    ActCostoPrecioPorc DOUBLE,
    CantidadBulto CURRENCY,
    CompraMinima CURRENCY,
    CantBultoCompraMin TEXT(20),
    CantLimiteFacturacion CURRENCY,
    PrecioLimiteFacturacion CURRENCY,
    CONSTRAINT pk_ProductosCombinacionesCabecera PRIMARY KEY (IdProducto, IdCombinacion)
)
;
-- VAT codes: Alicuota in percent, IVA the tax kind ("G" taxed, "N" not taxed, "E" exempt).
CREATE TABLE Impuestos (
    Numero TEXT(10) NOT NULL,
    Alicuota CURRENCY,
    IVA TEXT(1),
    CONSTRAINT pk_Impuestos PRIMARY KEY (Numero)
)
;
CREATE TABLE Monedas (
    Codigo LONG NOT NULL,
    Descripcion TEXT(50),
    Simbolo TEXT(10),
    CONSTRAINT pk_Monedas PRIMARY KEY (Codigo)
)
;
CREATE TABLE CotizacionMoneda (
    CodMoneda LONG NOT NULL,
    Fecha DATETIME NOT NULL,
    Cotizacion CURRENCY,
    CONSTRAINT pk_CotizacionMoneda PRIMARY KEY (CodMoneda, Fecha)
)
;
CREATE TABLE Listas_Precios (
    IdLista LONG NOT NULL,
    Numero TEXT(20),
    Nombre TEXT(100),
    Empresa LONG,
    IvaIncluido TEXT(1),
    Alta DATETIME,
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_Listas_Precios PRIMARY KEY (IdLista)
)
;
-- The main price list is found by company and name, and created under a lock on that range.
CREATE INDEX ix_Listas_Precios_Nombre ON Listas_Precios (Empresa, Nombre)
;
CREATE TABLE Precios_Venta (
    IdLista LONG NOT NULL,
    IdProducto LONG NOT NULL,
    IdCombinacion LONG NOT NULL,
    Precio CURRENCY,
    Moneda LONG,
    AutoManual TEXT(1),
    Ganancia CURRENCY,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_Precios_Venta PRIMARY KEY (IdLista, IdProducto, IdCombinacion)
)
;
CREATE TABLE EstadoDeComprobantes (
    IdEstado LONG NOT NULL,
    Nombre TEXT(50),
    CONSTRAINT pk_EstadoDeComprobantes PRIMARY KEY (IdEstado)
)
;
-- The state an origin of the given type gets once a run has processed it (column Factura).
CREATE TABLE CambioDeEstadosDeComprobantes (
    Tipo LONG NOT NULL,
    Factura LONG,
    CONSTRAINT pk_CambioDeEstadosDeComprobantes PRIMARY KEY (Tipo)
)
;
-- Number counters by key ("FAC-A-0003"), company and branch, and the lock row "BLOQUEO". The counter
-- rows are edited through recordsets, which write back by key: hence the row id.
CREATE TABLE xNumeradores (
    Id COUNTER,
    LockedText TEXT(50),
    Numerador LONG,
    Empresa LONG,
    Sucursal LONG
)
;
CREATE INDEX ix_xNumeradores_Clave ON xNumeradores (LockedText, Empresa, Sucursal)
;
-- Invoices, notes, delivery notes and stock vouchers. Presupuestos has the same columns, so that a
-- voucher copied by INSERT INTO ... SELECT finds every column on both sides.
CREATE TABLE Facturas (
    NroInterno LONG NOT NULL,
    Empresa LONG,
    Sucursal LONG,
    Tipo LONG,
    Letra TEXT(1),
    Boca LONG,
    Numero LONG,
    Fecha DATETIME,
    FechaIva DATETIME,
    Vencimiento1 DATETIME,
    Vencimiento2 DATETIME,
    Obs TEXT(255),
    Moneda LONG,
    MonedaCotizacion CURRENCY,
    Alta DATETIME,
    IdCliente LONG,
    IdVendedor LONG,
    IdLista LONG,
    IdFinanciacion LONG,
    condicion LONG,
    NombreCondVenta TEXT(50),
    IVA_Tipo LONG,
    VendedorComision CURRENCY,
    AfectaStock TEXT(1),
    Anulada TEXT(1),
    NroCaja LONG,
    IdEstado LONG,
    idCategoria LONG,
    idSubCategoria LONG,
    PresupuestoConIva TEXT(1),
    ImpuestosInternos CURRENCY,
    PercepcionIIBB CURRENCY,
    PercepcionIVA CURRENCY,
    ConceptosNoGrav CURRENCY,
    OtrosImpuestos CURRENCY,
    InteresIVA DOUBLE,
    InteresMonto CURRENCY,
    InteresPorcentaje CURRENCY,
    DescuentoTotal TEXT(50),
    DescuentoPorc CURRENCY,
    DescuentoMonto CURRENCY,
    RecargoTotal TEXT(50),
    RecargoPorc CURRENCY,
    RecargoMonto CURRENCY,
    MontoComprobante CURRENCY,
    ImpNeto CURRENCY,
    ImpExento CURRENCY,
    ImpNoGravado CURRENCY,
    ImpIVA CURRENCY,
    ImpTributos CURRENCY,
    Subtotal2 CURRENCY,
    ImpRNI CURRENCY,
    REMITO TEXT(50),
    RemitoFactura LONG,
    OCompra TEXT(50),
    Anterior TEXT(50),
    Siguiente TEXT(50),
    YaSeImprimio TEXT(1),
    CAE TEXT(20),
    CAE_Vencimiento DATETIME,
    cod_rece TEXT(20),
    PAIS TEXT(50),
    DESTINO TEXT(50),
    CONDITIONS TEXT(50),
    FactElec_IDPaisesCUIT LONG,
    MonedaCotizacionParaIVA DOUBLE,
    FactElec_CodigoMoneda TEXT(3),
    FactElec_PermisoEmbarque_Destino LONG,
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_Facturas PRIMARY KEY (NroInterno)
)
;
CREATE INDEX ix_Facturas_Numero ON Facturas (Empresa, Sucursal, Tipo, Letra, Boca, Numero)
;
CREATE INDEX ix_Facturas_Cliente ON Facturas (IdCliente, Fecha)
;
CREATE INDEX ix_Facturas_Fecha ON Facturas (Empresa, Sucursal, Tipo, Fecha)
;
-- The billing analysis sums a period's vouchers of every company and branch.
CREATE INDEX ix_Facturas_Periodo ON Facturas (Fecha)
;
-- The chain of vouchers is followed by the links in Anterior and Siguiente.
CREATE INDEX ix_Facturas_Anterior ON Facturas (Anterior)
;
CREATE INDEX ix_Facturas_Siguiente ON Facturas (Siguiente)
;
-- Lines of Facturas. Cantidad and Entregado are money values (four decimals), as the writer keeps them.
CREATE TABLE Facturas_Articulos (
    Id COUNTER,
    NroInterno LONG,
    IdProducto LONG,
    IdCombinacion LONG,
    Detalle TEXT(255),
    Unidad DOUBLE,
    Cantidad CURRENCY,
    PRECIO CURRENCY,
    Descuento CURRENCY,
    DescuentoTexto TEXT(50),
    Importe CURRENCY,
    Unidad_1 DOUBLE,
    Comision CURRENCY,
    Alic_IVA CURRENCY,
    GNE TEXT(1),
    Cuenta_IVA TEXT(20),
    Despacho TEXT(50),
    Entregado CURRENCY
)
;
CREATE INDEX ix_Facturas_Articulos_NroInterno ON Facturas_Articulos (NroInterno)
;
CREATE INDEX ix_Facturas_Articulos_Producto ON Facturas_Articulos (IdProducto)
;
-- Sales quotations (Tipo 10) and orders (Tipo 13).
CREATE TABLE Presupuestos (
    NroInterno LONG NOT NULL,
    Empresa LONG,
    Sucursal LONG,
    Tipo LONG,
    Letra TEXT(1),
    Boca LONG,
    Numero LONG,
    Fecha DATETIME,
    FechaIva DATETIME,
    Vencimiento1 DATETIME,
    Vencimiento2 DATETIME,
    Obs TEXT(255),
    Moneda LONG,
    MonedaCotizacion CURRENCY,
    Alta DATETIME,
    IdCliente LONG,
    IdVendedor LONG,
    IdLista LONG,
    IdFinanciacion LONG,
    condicion LONG,
    NombreCondVenta TEXT(50),
    IVA_Tipo LONG,
    VendedorComision CURRENCY,
    AfectaStock TEXT(1),
    Anulada TEXT(1),
    NroCaja LONG,
    IdEstado LONG,
    idCategoria LONG,
    idSubCategoria LONG,
    PresupuestoConIva TEXT(1),
    ImpuestosInternos CURRENCY,
    PercepcionIIBB CURRENCY,
    PercepcionIVA CURRENCY,
    ConceptosNoGrav CURRENCY,
    OtrosImpuestos CURRENCY,
    InteresIVA DOUBLE,
    InteresMonto CURRENCY,
    InteresPorcentaje CURRENCY,
    DescuentoTotal TEXT(50),
    DescuentoPorc CURRENCY,
    DescuentoMonto CURRENCY,
    RecargoTotal TEXT(50),
    RecargoPorc CURRENCY,
    RecargoMonto CURRENCY,
    MontoComprobante CURRENCY,
    ImpNeto CURRENCY,
    ImpExento CURRENCY,
    ImpNoGravado CURRENCY,
    ImpIVA CURRENCY,
    ImpTributos CURRENCY,
    Subtotal2 CURRENCY,
    ImpRNI CURRENCY,
    REMITO TEXT(50),
    RemitoFactura LONG,
    OCompra TEXT(50),
    Anterior TEXT(50),
    Siguiente TEXT(50),
    YaSeImprimio TEXT(1),
    CAE TEXT(20),
    CAE_Vencimiento DATETIME,
    cod_rece TEXT(20),
    PAIS TEXT(50),
    DESTINO TEXT(50),
    CONDITIONS TEXT(50),
    FactElec_IDPaisesCUIT LONG,
    MonedaCotizacionParaIVA DOUBLE,
    FactElec_CodigoMoneda TEXT(3),
    FactElec_PermisoEmbarque_Destino LONG,
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_Presupuestos PRIMARY KEY (NroInterno)
)
;
CREATE INDEX ix_Presupuestos_Numero ON Presupuestos (Empresa, Sucursal, Tipo, Letra, Boca, Numero)
;
-- Quotations and orders are numbered per type, whatever their letter and point of sale.
CREATE INDEX ix_Presupuestos_Serie ON Presupuestos (Empresa, Sucursal, Tipo, Numero)
;
CREATE INDEX ix_Presupuestos_Cliente ON Presupuestos (IdCliente, Fecha)
;
CREATE INDEX ix_Presupuestos_Fecha ON Presupuestos (Empresa, Sucursal, Tipo, Fecha)
;
-- The chain of vouchers is followed by the links in Anterior and Siguiente.
CREATE INDEX ix_Presupuestos_Anterior ON Presupuestos (Anterior)
;
CREATE INDEX ix_Presupuestos_Siguiente ON Presupuestos (Siguiente)
;
CREATE TABLE Presupuestos_Articulos (
    Id COUNTER,
    NroInterno LONG,
    IdProducto LONG,
    IdCombinacion LONG,
    Detalle TEXT(255),
    Unidad DOUBLE,
    Cantidad CURRENCY,
    PRECIO CURRENCY,
    Descuento CURRENCY,
    DescuentoTexto TEXT(50),
    Importe CURRENCY,
    Unidad_1 DOUBLE,
    Comision CURRENCY,
    Alic_IVA CURRENCY,
    GNE TEXT(1),
    Cuenta_IVA TEXT(20),
    Despacho TEXT(50),
    Entregado CURRENCY
)
;
CREATE INDEX ix_Presupuestos_Articulos_NroInterno ON Presupuestos_Articulos (NroInterno)
;
CREATE INDEX ix_Presupuestos_Articulos_Producto ON Presupuestos_Articulos (IdProducto)
;
-- Delivery address of a voucher, where Tabla "F" marks a row of Facturas.
CREATE TABLE DomiciliosEntrega (
    NroInterno LONG NOT NULL,
    Tabla TEXT(1) NOT NULL,
    Domicilio TEXT(255),
    CONSTRAINT pk_DomiciliosEntrega PRIMARY KEY (NroInterno, Tabla)
)
;
-- Current-account movements. Operacion is the two-letter code ("DC", "CC", "CO", ...).
CREATE TABLE CtaCte (
    IdCtaCte LONG NOT NULL,
    IdCliente LONG,
    Operacion TEXT(2),
    Fecha DATETIME,
    Empresa LONG,
    Sucursal LONG,
    FechaDeuda DATETIME,
    FechaVencimiento DATETIME,
    Cuota LONG,
    IdFactura LONG,
    IdFactura2 LONG,
    IdCobroPago LONG,
    IdCobroPago2 LONG,
    Debe CURRENCY,
    Haber CURRENCY,
    Obs TEXT(255),
    InteresMonto CURRENCY,
    Anulado TEXT(1),
    SaldoInicial TEXT(1),
    Moneda LONG,
    MonedaCotizacion CURRENCY,
    CONSTRAINT pk_CtaCte PRIMARY KEY (IdCtaCte)
)
;
CREATE INDEX ix_CtaCte_Cliente ON CtaCte (IdCliente, Empresa, Sucursal)
;
CREATE INDEX ix_CtaCte_Factura ON CtaCte (IdFactura)
;
-- Deletions and annulments find a voucher's or a receipt's movements in either reference column.
CREATE INDEX ix_CtaCte_Factura2 ON CtaCte (IdFactura2)
;
CREATE INDEX ix_CtaCte_CobroPago ON CtaCte (IdCobroPago)
;
CREATE INDEX ix_CtaCte_CobroPago2 ON CtaCte (IdCobroPago2)
;
CREATE TABLE CajaCuentas (
    IdCuenta LONG NOT NULL,
    Descripcion TEXT(100),
    CONSTRAINT pk_CajaCuentas PRIMARY KEY (IdCuenta)
)
;
CREATE TABLE Caja (
    CodCaja LONG NOT NULL,
    Empresa LONG,
    Sucursal LONG,
    Fecha DATETIME,
    Hora DATETIME,
    IdCuenta LONG,
    Concepto TEXT(150),
    Ingresos CURRENCY,
    Egresos CURRENCY,
    Tipo TEXT(1),
    IdFactura LONG,
    IdCobroPago LONG,
    IdMedioPago LONG,
    IdVendedor LONG,
    Moneda LONG,
    CotizacionMoneda CURRENCY,
    NroCaja LONG,
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_Caja PRIMARY KEY (CodCaja)
)
;
-- Every automatic cash row has IdCobroPago = -1: a voucher's own row is found by all three, not
-- by walking the automatic rows of every voucher before it.
CREATE INDEX ix_Caja_Factura ON Caja (IdFactura, IdCobroPago, Tipo)
;
CREATE INDEX ix_Caja_CobroPago ON Caja (IdCobroPago)
;
-- Additional fields: definitions per owner-table tag and company, and one value per owner row.
CREATE TABLE Comodines (
    IdComodin LONG NOT NULL,
    Tabla TEXT(50),
    Nombre TEXT(100),
    Obligatorio TEXT(1),
    PermiteModificar TEXT(1),
    Orden LONG,
    Empresa LONG,
    CONSTRAINT pk_Comodines PRIMARY KEY (IdComodin)
)
;
CREATE TABLE ComodinesValores (
    IdComodin LONG NOT NULL,
    Tabla TEXT(50) NOT NULL,
    IdCampo LONG NOT NULL,
    IdCampo2 LONG NOT NULL,
    Valor TEXT(255),
    Inactivo TEXT(1),
    CONSTRAINT pk_ComodinesValores PRIMARY KEY (IdComodin, Tabla, IdCampo, IdCampo2)
)
;
CREATE INDEX ix_ComodinesValores_Campo ON ComodinesValores (Tabla, IdCampo)
;
-- A value is read and written by its field and owner row; a field may have a value for every customer.
CREATE INDEX ix_ComodinesValores_Comodin ON ComodinesValores (IdComodin, IdCampo, IdCampo2)
;
CREATE INDEX ix_Comodines_Tabla ON Comodines (Empresa, Tabla)
;
CREATE TABLE Permisos (
    IdPermiso LONG NOT NULL,
    Nombre TEXT(100),
    CONSTRAINT pk_Permisos PRIMARY KEY (IdPermiso)
)
;
CREATE TABLE Grupos_Permisos (
    IdGrupo LONG NOT NULL,
    IdPermiso LONG NOT NULL,
    Valor BIT,
    CONSTRAINT pk_Grupos_Permisos PRIMARY KEY (IdGrupo, IdPermiso)
)
;
-- EstadosComprobantes lists the voucher states the user may not use.
CREATE TABLE Usuarios (
    IdUsuario LONG NOT NULL,
    Nombre TEXT(50),
    IdGrupo LONG,
    EstadosComprobantes TEXT(255),
    Inactivo TEXT(1),
    CONSTRAINT pk_Usuarios PRIMARY KEY (IdUsuario)
)
;
-- Print layouts: one header row per layout, company and branch, and one item row per field key and
-- layout copy.
CREATE TABLE Comprobantes (
    NroInterno LONG NOT NULL,
    Empresa LONG NOT NULL,
    Sucursal LONG NOT NULL,
    Descripcion TEXT(100),
    HojaAlto LONG,
    HojaAncho LONG,
    MargenTop LONG,
    MargenLeft LONG,
    EspacioEntreLineas LONG,
    AgruparProductos BIT,
    CONSTRAINT pk_Comprobantes PRIMARY KEY (NroInterno, Empresa, Sucursal)
)
;
CREATE TABLE ComprobantesItems (
    NroInterno LONG NOT NULL,
    Empresa LONG NOT NULL,
    Sucursal LONG NOT NULL,
    [Index] LONG NOT NULL,
    Descripcion TEXT(50),
    X LONG,
    Y LONG,
    Visible BIT,
    FontName TEXT(50),
    FontSize LONG,
    FontBold BIT,
    FontItalic BIT,
    FontStrikethru BIT,
    FontUnderline BIT,
    CabeceraDetalle TEXT(20),
    BackColor LONG,
    Mover BIT,
    Extra LONG,
    Etiqueta TEXT(100),
    CopiaCampo LONG,
    Decimales LONG,
    MaxLenght LONG,
    CONSTRAINT pk_ComprobantesItems PRIMARY KEY (NroInterno, Empresa, Sucursal, [Index])
)
;
CREATE INDEX ix_ComprobantesItems_Clave ON ComprobantesItems (NroInterno, Empresa, Sucursal, Descripcion, CopiaCampo)
;
-- Customer activities, zones, brands, voucher categories and bank operations of the look-ups.
CREATE TABLE ClientesActividades (
    IdActividad LONG NOT NULL,
    Codigo TEXT(20),
    Nombre TEXT(100),
    Tabla TEXT(20),
    Empresa LONG,
    Sucursal LONG,
    CONSTRAINT pk_ClientesActividades PRIMARY KEY (IdActividad)
)
;
CREATE TABLE Zonas (
    IdZona LONG NOT NULL,
    Numero TEXT(20),
    Nombre TEXT(100),
    Empresa LONG,
    Sucursal LONG,
    CONSTRAINT pk_Zonas PRIMARY KEY (IdZona)
)
;
CREATE TABLE Marcas (
    IdMarca LONG NOT NULL,
    Codigo TEXT(20),
    Nombre TEXT(100),
    Empresa LONG,
    CONSTRAINT pk_Marcas PRIMARY KEY (IdMarca)
)
;
-- IdReferencia -1 on a category, the category's IdCategoria on a sub-category.
CREATE TABLE CategoriasFacturas (
    IdCategoria LONG NOT NULL,
    Codigo TEXT(20),
    Descripcion TEXT(100),
    IdReferencia LONG,
    Empresa LONG,
    CONSTRAINT pk_CategoriasFacturas PRIMARY KEY (IdCategoria)
)
;
CREATE TABLE OperacionesBancarias (
    CodOperacion LONG NOT NULL,
    Nombre TEXT(100),
    CONSTRAINT pk_OperacionesBancarias PRIMARY KEY (CodOperacion)
)
;
-- Default values per owner tag, company and branch.
CREATE TABLE Defaults (
    Tabla TEXT(50) NOT NULL,
    Campo TEXT(100) NOT NULL,
    Empresa LONG NOT NULL,
    Sucursal LONG NOT NULL,
    Valor TEXT(255),
    Obs TEXT(255),
    CONSTRAINT pk_Defaults PRIMARY KEY (Tabla, Campo, Empresa, Sucursal)
)
;
CREATE TABLE ProductosProveedores (
    IdCliente LONG NOT NULL,
    IdProducto LONG NOT NULL,
    IdCombinacion LONG NOT NULL,
    CodigoProducto TEXT(50),
    FechaUltimaCompra DATETIME,
    CostoEstandar CURRENCY,
    Moneda LONG,
    Bonificacion CURRENCY,
    BonificacionAMostrar TEXT(50),
    MoP TEXT(1),
    CONSTRAINT pk_ProductosProveedores PRIMARY KEY (IdCliente, IdProducto, IdCombinacion)
)
;
CREATE INDEX ix_ProductosProveedores_Producto ON ProductosProveedores (IdProducto, IdCombinacion)
;
-- Components of an assembled product, by quantity or by formula.
CREATE TABLE ProductosArmados (
    Id COUNTER,
    ProductoID LONG,
    ProductoComposicionID LONG,
    Cantidad CURRENCY,
    Formula TEXT(255)
)
;
CREATE INDEX ix_ProductosArmados_Producto ON ProductosArmados (ProductoID)
;
-- The consumption voucher (SalidaID) written for each assembled-product line of a voucher.
CREATE TABLE FacturasProductosArmadosEntradaSalida (
    ComprobanteID LONG NOT NULL,
    SalidaID LONG NOT NULL,
    CONSTRAINT pk_FacturasProductosArmadosEntradaSalida PRIMARY KEY (ComprobanteID, SalidaID)
)
;
CREATE TABLE ProductosCombinacionesDetalles (
    Id COUNTER,
    IdProducto LONG,
    IdCombinacion LONG,
    Descripcion TEXT(100)
)
;
CREATE INDEX ix_ProductosCombinacionesDetalles_Producto ON ProductosCombinacionesDetalles (IdProducto)
;
-- Internal taxes: Impuesto is an amount (MoP "M") or percentages joined by "+" (MoP "P").
CREATE TABLE ImpuestosInternos (
    IdImpuestoInterno LONG NOT NULL,
    Codigo TEXT(20),
    Impuesto TEXT(50),
    MoP TEXT(1),
    CalculaSobre TEXT(20),
    CONSTRAINT pk_ImpuestosInternos PRIMARY KEY (IdImpuestoInterno)
)
;
CREATE TABLE ProductosImpuestosInternos (
    IdProducto LONG NOT NULL,
    IdCombinacion LONG NOT NULL,
    IdImpuestoInterno LONG NOT NULL,
    CONSTRAINT pk_ProductosImpuestosInternos PRIMARY KEY (IdProducto, IdCombinacion, IdImpuestoInterno)
)
;
CREATE TABLE LogPrecios (
    Id COUNTER,
    IdProducto LONG,
    IdCombinacion LONG,
    IdLista LONG,
    FechaMOD DATETIME,
    UserMod LONG,
    PrecioAnterior CURRENCY,
    PrecioActual CURRENCY,
    MachineName TEXT(100),
    Empresa LONG
)
;
-- A linked list (IdLista2) follows the prices of IdLista plus an amount or a percentage.
CREATE TABLE ActualizarPreciosVenta (
    IdLista LONG NOT NULL,
    IdLista2 LONG NOT NULL,
    MoP TEXT(1),
    MontoPorc CURRENCY,
    CONSTRAINT pk_ActualizarPreciosVenta PRIMARY KEY (IdLista, IdLista2)
)
;
-- Customs dispatches: what entered with each one and what left or came back with each voucher.
CREATE TABLE DespachosEncabezado (
    IdDespacho LONG NOT NULL,
    Numero TEXT(50),
    Fecha DATETIME,
    Origen LONG,
    Aduana LONG,
    Empresa LONG,
    Sucursal LONG,
    Obs TEXT(255),
    FechaALTA DATETIME,
    Automatico TEXT(1),
    CONSTRAINT pk_DespachosEncabezado PRIMARY KEY (IdDespacho)
)
;
CREATE TABLE DespachosDetalle (
    IdDespachoDetalle LONG NOT NULL,
    IdDespachoEncabezado LONG,
    IdProducto LONG,
    IdCombinacion LONG,
    Costo CURRENCY,
    MonedaCosto LONG,
    Venta CURRENCY,
    MonedaVenta LONG,
    Cantidad CURRENCY,
    OrigenProducto LONG,
    CONSTRAINT pk_DespachosDetalle PRIMARY KEY (IdDespachoDetalle)
)
;
CREATE INDEX ix_DespachosDetalle_Producto ON DespachosDetalle (IdProducto, IdCombinacion)
;
CREATE INDEX ix_DespachosDetalle_Despacho ON DespachosDetalle (IdDespachoEncabezado, IdProducto)
;
CREATE TABLE DespachosSalidas (
    IdDespachoSalida LONG NOT NULL,
    IdDespachos LONG,
    FechaEntrada DATETIME,
    FechaSalida DATETIME,
    NumeroDespacho TEXT(50),
    IdProducto LONG,
    IdCombinacion LONG,
    IdFacturaSalida LONG,
    Cantidad CURRENCY,
    OnEdit TEXT(1),
    CONSTRAINT pk_DespachosSalidas PRIMARY KEY (IdDespachoSalida)
)
;
CREATE INDEX ix_DespachosSalidas_Factura ON DespachosSalidas (IdFacturaSalida)
;
CREATE INDEX ix_DespachosSalidas_Despacho ON DespachosSalidas (IdDespachos, IdProducto, IdCombinacion)
;
-- The allocation sums a product's exits of every dispatch at once, from the index alone.
CREATE INDEX ix_DespachosSalidas_Producto ON DespachosSalidas (IdProducto, IdCombinacion, IdDespachos, Cantidad)
;
-- One row per state of a serial number, Ultimo "S" on its newest row.
CREATE TABLE ProductosNroSerie (
    idpNroSerie COUNTER,
    IdProducto LONG,
    IdCombinacion LONG,
    NroSerie TEXT(100),
    Ultimo TEXT(1),
    EnStock TEXT(1),
    FechaEntrada DATETIME,
    FechaSalida DATETIME,
    IdFacturaEntrada LONG,
    IdFacturaSalida LONG,
    Empresa LONG,
    Sucursal LONG
)
;
CREATE INDEX ix_ProductosNroSerie_Serie ON ProductosNroSerie (IdProducto, IdCombinacion, NroSerie)
;
-- Receipts (Tipo 8) and payment orders (Tipo 9) with the vouchers and instalments they settle.
CREATE TABLE CobrosPagos (
    IdCobroPago LONG NOT NULL,
    Empresa LONG,
    Sucursal LONG,
    Tipo LONG,
    Letra TEXT(1),
    Boca LONG,
    Recibo LONG,
    Fecha DATETIME,
    Obs TEXT(255),
    IdCliente LONG,
    Anulado TEXT(1),
    RetIIBB CURRENCY,
    RetIVA CURRENCY,
    RetGanancias CURRENCY,
    MontoImponible CURRENCY,
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_CobrosPagos PRIMARY KEY (IdCobroPago)
)
;
CREATE TABLE CobrosPagos_Detalles (
    IdDetalle LONG NOT NULL,
    FechaFac DATETIME,
    IdCobroPago LONG,
    IdFactura LONG,
    Cuota LONG,
    Importe CURRENCY,
    CONSTRAINT pk_CobrosPagos_Detalles PRIMARY KEY (IdDetalle)
)
;
CREATE INDEX ix_CobrosPagos_Detalles_CobroPago ON CobrosPagos_Detalles (IdCobroPago)
;
CREATE INDEX ix_CobrosPagos_Detalles_Factura ON CobrosPagos_Detalles (IdFactura)
;
CREATE TABLE RegistroCheques (
    ChNroInterno LONG NOT NULL,
    IdCobroPago LONG,
    IdMedio LONG,
    ChFechaIngreso DATETIME,
    ChBanco LONG,
    ChNumero TEXT(50),
    ChDiferido TEXT(1),
    ChFechaEmision DATETIME,
    ChFechaVencimiento DATETIME,
    ChOrigen TEXT(1),
    ChEstado LONG,
    ChClearing LONG,
    Importe CURRENCY,
    ChPropio TEXT(1),
    EnCaja LONG,
    IdCliente LONG,
    IngresoManual TEXT(1),
    Empresa LONG,
    Sucursal LONG,
    EnBanco LONG,
    IdCuentaBancaria LONG,
    IdOperacionBancaria LONG,
    ChEndoso TEXT(100),
    IdProveedorEndoso LONG,
    Id2CobroPagoEndoso LONG,
    GeneraNotaDebito TEXT(1),
    NroCaja LONG,
    ChCUIT TEXT(13),
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_RegistroCheques PRIMARY KEY (ChNroInterno)
)
;
CREATE TABLE MovimientosBanco (
    IdMovBanco LONG NOT NULL,
    CodCaja LONG,
    CodBanco TEXT(20),
    Empresa LONG,
    Sucursal LONG,
    Fecha DATETIME,
    IdCuentaBancaria LONG,
    CodOperacion LONG,
    FechaDebCred DATETIME,
    Descripcion TEXT(100),
    Debe CURRENCY,
    Haber CURRENCY,
    Conciliado LONG,
    Tipo TEXT(20),
    NroCheque TEXT(50),
    FechaALTA DATETIME,
    UserALTA LONG,
    FechaMOD DATETIME,
    UserMOD LONG,
    CONSTRAINT pk_MovimientosBanco PRIMARY KEY (IdMovBanco)
)
;
-- Gross-income tax: the company's agent parameters per province, the customers' provinces, the
-- rate rolls of Buenos Aires, the withholding codes and the perceptions and withholdings made.
CREATE TABLE ParametrosIIBB (
    Empresa LONG NOT NULL,
    IdProv LONG NOT NULL,
    Activa TEXT(1),
    ProvPadronExcel LONG,
    Percepcion_Min CURRENCY,
    Percepcion_Default CURRENCY,
    Retencion_Min CURRENCY,
    Retencion_Default CURRENCY,
    CONSTRAINT pk_ParametrosIIBB PRIMARY KEY (Empresa, IdProv)
)
;
CREATE TABLE ClientesProvIIBB (
    IdCliente LONG NOT NULL,
    idProv LONG NOT NULL,
    IdRetencion LONG NOT NULL,
    Afecta TEXT(1),
    CONSTRAINT pk_ClientesProvIIBB PRIMARY KEY (IdCliente, idProv, IdRetencion)
)
;
CREATE TABLE TablaRetencionIIBB_PciaBsAs (
    Id COUNTER,
    Distrito TEXT(20),
    CUIT TEXT(11),
    Porc_Percepcion CURRENCY,
    Porc_Retencion CURRENCY,
    Regimen TEXT(1),
    Convenio TEXT(1)
)
;
CREATE INDEX ix_TablaRetencionIIBB_PciaBsAs_CUIT ON TablaRetencionIIBB_PciaBsAs (CUIT, Distrito)
;
CREATE TABLE RetencionesIIBB (
    IdRetencion LONG NOT NULL,
    Nombre TEXT(100),
    Porcentaje CURRENCY,
    IdProv LONG,
    PorRubro TEXT(1),
    Empresa LONG,
    Sucursal LONG,
    CONSTRAINT pk_RetencionesIIBB PRIMARY KEY (IdRetencion)
)
;
CREATE TABLE RetencionesIIBB_Rubros (
    IdRetencion LONG NOT NULL,
    IdRubro LONG NOT NULL,
    IdSubRubro LONG NOT NULL,
    Porcentaje CURRENCY,
    CONSTRAINT pk_RetencionesIIBB_Rubros PRIMARY KEY (IdRetencion, IdRubro, IdSubRubro)
)
;
CREATE TABLE PercepcionesProvincias (
    IdProvincia LONG NOT NULL,
    IdComprobante LONG NOT NULL,
    Tipo LONG NOT NULL,
    CuentaContable TEXT(50),
    IIBB CURRENCY,
    CONSTRAINT pk_PercepcionesProvincias PRIMARY KEY (IdComprobante, Tipo, IdProvincia)
)
;
-- The certificate number is unique per company and branch: the numbering relies on the refusal.
CREATE TABLE Retenciones_IIBB (
    Empresa LONG NOT NULL,
    Sucursal LONG NOT NULL,
    NroRetencion LONG NOT NULL,
    IdCobroPago LONG,
    Monto CURRENCY,
    IdProv LONG,
    CONSTRAINT pk_Retenciones_IIBB PRIMARY KEY (Empresa, Sucursal, NroRetencion)
)
;
-- Income-tax withholding regimes, their scales and the withholdings made.
CREATE TABLE Retenciones (
    IdRetencion LONG NOT NULL,
    Codigo TEXT(20),
    Concepto TEXT(255),
    MINIMO CURRENCY,
    INSC CURRENCY,
    RetMinima CURRENCY,
    TipoCalculo LONG,
    Empresa LONG,
    Sucursal LONG,
    CONSTRAINT pk_Retenciones PRIMARY KEY (IdRetencion)
)
;
CREATE TABLE Reten_Escala (
    Id COUNTER,
    IdRetencion LONG,
    DEMASDE CURRENCY,
    HASTA CURRENCY,
    Importe CURRENCY,
    MASEL DOUBLE,
    EXCEDENTE CURRENCY
)
;
CREATE TABLE RETEN_ARCHIVO (
    IdRetencionGenerada COUNTER,
    NumRet LONG,
    IdRetencion LONG,
    Fecha DATETIME,
    Prov LONG,
    IdCobroPago LONG,
    Importe CURRENCY,
    Anulado TEXT(1),
    Empresa LONG,
    Sucursal LONG
)
;
-- Rows that other tables' windows create through the insert-under-a-new-id helpers.
CREATE TABLE Sucesos (
    IdSuceso LONG NOT NULL,
    IdUsuario LONG,
    Tabla TEXT(50),
    IdCampo LONG,
    IdCampo2 LONG,
    FechaHora DATETIME,
    IdEstado LONG,
    Asunto TEXT(255),
    Notas MEMO,
    Vencimiento DATETIME,
    Eliminado TEXT(1),
    CONSTRAINT pk_Sucesos PRIMARY KEY (IdSuceso)
)
;
CREATE TABLE Turnos (
    NroInterno LONG NOT NULL,
    Tipo TEXT(1),
    IdUsuario LONG,
    Fecha DATETIME,
    Empresa LONG,
    Sucursal LONG,
    nrocaja LONG,
    Obs TEXT(100),
    CONSTRAINT pk_Turnos PRIMARY KEY (NroInterno)
)
;
CREATE TABLE LiquidacionTarjeta (
    IdLiquidacion LONG NOT NULL,
    Empresa LONG,
    Sucursal LONG,
    CONSTRAINT pk_LiquidacionTarjeta PRIMARY KEY (IdLiquidacion)
)
;
CREATE TABLE ServicioTecnico (
    IdServicioTecnico LONG NOT NULL,
    NReparacion LONG,
    Fecha DATETIME,
    FechaEntrega DATETIME,
    Observaciones TEXT(255),
    IdCliente LONG,
    Empresa LONG,
    Sucursal LONG,
    IdEstado LONG,
    CONSTRAINT pk_ServicioTecnico PRIMARY KEY (IdServicioTecnico)
)
;
-- The lines of a repair order.
CREATE TABLE ServicioTecnico_Articulos (
    Id COUNTER,
    NroInterno LONG,
    IdProducto LONG,
    IdCombinacion LONG,
    Detalle TEXT(255),
    Cantidad CURRENCY
)
;
CREATE INDEX ix_ServicioTecnico_Articulos_NroInterno ON ServicioTecnico_Articulos (NroInterno)
;
CREATE TABLE ServicioTecnicoEstados (
    IdEstado LONG NOT NULL,
    Nombre TEXT(50),
    CONSTRAINT pk_ServicioTecnicoEstados PRIMARY KEY (IdEstado)
)
;
CREATE TABLE ServicioTecnicoDiagnosticos (
    IdDiagnostico LONG NOT NULL,
    Descripcion TEXT(255),
    IdServicioTecnico LONG,
    Tipo TEXT(20),
    CONSTRAINT pk_ServicioTecnicoDiagnosticos PRIMARY KEY (IdDiagnostico)
)
;
-- Carriers, cards and financing plans with their instalments.
CREATE TABLE Transportistas (
    IdTransportista LONG NOT NULL,
    Nombre TEXT(100),
    Domicilio TEXT(100),
    CUIT TEXT(13),
    TELEFONO TEXT(50),
    CONSTRAINT pk_Transportistas PRIMARY KEY (IdTransportista)
)
;
CREATE TABLE Tarjetas (
    IdTarjeta LONG NOT NULL,
    Nombre TEXT(100),
    CONSTRAINT pk_Tarjetas PRIMARY KEY (IdTarjeta)
)
;
CREATE TABLE Creditos (
    IdFinanciacion LONG NOT NULL,
    Nombre TEXT(100),
    Interes CURRENCY,
    CONSTRAINT pk_Creditos PRIMARY KEY (IdFinanciacion)
)
;
CREATE TABLE CreditosCuotas (
    IdFinanciacion LONG NOT NULL,
    Cuota LONG NOT NULL,
    DIAS LONG,
    CONSTRAINT pk_CreditosCuotas PRIMARY KEY (IdFinanciacion, Cuota)
)
;
CREATE TABLE FinanciacionRegistro (
    Id COUNTER,
    IdCliente LONG,
    Operacion TEXT(2),
    Empresa LONG,
    Sucursal LONG,
    FechaDeuda DATETIME,
    FechaVencimiento DATETIME,
    Cuota LONG,
    IdFactura LONG,
    Importe CURRENCY
)
;
-- The means of payment of receipts and payments, and the registers of deposits and card coupons.
CREATE TABLE CobrosPagos_Medios (
    IdMedio LONG NOT NULL,
    IdCobroPago LONG,
    IdMedioPago LONG,
    IdCaja LONG,
    Importe CURRENCY,
    CodMoneda LONG,
    Cotizacion CURRENCY,
    IdDetalle LONG,
    CONSTRAINT pk_CobrosPagos_Medios PRIMARY KEY (IdMedio)
)
;
CREATE INDEX ix_CobrosPagos_Medios_CobroPago ON CobrosPagos_Medios (IdCobroPago)
;
CREATE INDEX ix_CobrosPagos_Medios_Detalle ON CobrosPagos_Medios (IdDetalle)
;
-- Further rows of a means of payment; they go with it.
CREATE TABLE CobrosPagos_Medios_Detalles (
    Id COUNTER,
    IdMedio LONG,
    Descripcion TEXT(100),
    Importe CURRENCY
)
;
CREATE INDEX ix_CobrosPagos_Medios_Detalles_Medio ON CobrosPagos_Medios_Detalles (IdMedio)
;
-- The means of payment: 0, 1, 3 and 4 pass through the cash book, 2 is the cheque, 3 the card.
CREATE TABLE Medios_Pago (
    IdMedioPago LONG NOT NULL,
    Nombre TEXT(50),
    CONSTRAINT pk_Medios_Pago PRIMARY KEY (IdMedioPago)
)
;
-- The company's bank accounts, named as the bank book's totals select them.
CREATE TABLE MovimientosBancoCuentas (
    IdCuenta LONG NOT NULL,
    Descripcion TEXT(100),
    CONSTRAINT pk_MovimientosBancoCuentas PRIMARY KEY (IdCuenta)
)
;
CREATE TABLE RegistroDepositos (
    Id COUNTER,
    IdCobroPago LONG,
    IdMovBanco LONG,
    Importe CURRENCY,
    Empresa LONG,
    Sucursal LONG,
    FechaAlta DATETIME,
    UserAlta LONG
)
;
CREATE TABLE RegistroTarjetasCredito (
    Id COUNTER,
    IdCobroPago LONG,
    TarjCodigo LONG,
    Importe CURRENCY,
    Empresa LONG,
    Sucursal LONG,
    FechaAlta DATETIME,
    UserAlta LONG
)
;
CREATE TABLE Turnos_Detalles (
    Id COUNTER,
    NroInterno LONG,
    Medio LONG,
    Codigo TEXT(50),
    Importe CURRENCY
)
;
-- Notes on a voucher's instalments; they go with a deleted voucher.
CREATE TABLE Cuotas_Observaciones (
    Id COUNTER,
    IdFactura LONG,
    Cuota LONG,
    Obs TEXT(255)
)
;
CREATE INDEX ix_Cuotas_Observaciones_Factura ON Cuotas_Observaciones (IdFactura, Cuota)
;
-- Waiting periods: customers registered under a product, the days each product grants by months of
-- seniority (HastaMes 9999 the open-ended row), and the days used.
CREATE TABLE Carencias (
    IdCarencia LONG NOT NULL,
    IdCliente LONG,
    IdProducto LONG,
    CODIGO TEXT(30),
    Descripcion TEXT(100),
    FechaALTA DATETIME,
    IdProductoAunActivo LONG,
    FechaActivacionIdProducto DATETIME,
    CONSTRAINT pk_Carencias PRIMARY KEY (IdCarencia)
)
;
CREATE TABLE Carencias_Tablas (
    Id COUNTER,
    IdProducto LONG,
    DesdeMes LONG,
    HastaMes LONG,
    Dias LONG
)
;
CREATE INDEX ix_Carencias_Tablas_Producto ON Carencias_Tablas (IdProducto)
;
CREATE TABLE Carencias_Usadas (
    Id COUNTER,
    IdCliente LONG,
    IdProducto LONG,
    Fecha DATETIME,
    DiasUsados LONG
)
;
CREATE INDEX ix_Carencias_Usadas_Cliente ON Carencias_Usadas (IdCliente, IdProducto)
;
-- Subscription charges billed with a voucher.
CREATE TABLE AbonosEmitidos (
    Id COUNTER,
    IdAbono LONG,
    IdFactura LONG,
    Fecha DATETIME,
    Importe CURRENCY,
    Empresa LONG,
    Sucursal LONG
)
;
CREATE INDEX ix_AbonosEmitidos_Factura ON AbonosEmitidos (IdFactura)
;
-- Lock rows of a voucher number, held while another program prints or authorises it.
CREATE TABLE Bloqueos (
    Id COUNTER,
    Empresa LONG,
    Sucursal LONG,
    Tipo LONG,
    Letra TEXT(1),
    Boca LONG,
    Numero LONG,
    Fecha DATETIME
)
;
CREATE INDEX ix_Bloqueos_Numero ON Bloqueos (Empresa, Sucursal, Tipo, Letra, Boca, Numero)
;
CREATE TABLE RegistroTickets (
    Id COUNTER,
    IdCobroPago LONG,
    Importe CURRENCY,
    Empresa LONG,
    Sucursal LONG,
    FechaAlta DATETIME,
    UserAlta LONG
)
;
CREATE INDEX ix_RegistroTickets_CobroPago ON RegistroTickets (IdCobroPago)
;
CREATE TABLE RegistroVarios (
    Id COUNTER,
    IdCobroPago LONG,
    Importe CURRENCY,
    Empresa LONG,
    Sucursal LONG,
    FechaAlta DATETIME,
    UserAlta LONG
)
;
CREATE INDEX ix_RegistroVarios_CobroPago ON RegistroVarios (IdCobroPago)
;
CREATE INDEX ix_RegistroDepositos_CobroPago ON RegistroDepositos (IdCobroPago)
;
CREATE INDEX ix_RegistroTarjetasCredito_CobroPago ON RegistroTarjetasCredito (IdCobroPago)
;
CREATE INDEX ix_ProductosNroSerie_Entrada ON ProductosNroSerie (IdFacturaEntrada)
;
CREATE INDEX ix_ProductosNroSerie_Salida ON ProductosNroSerie (IdFacturaSalida)
;
CREATE INDEX ix_FacturasProductosArmados_Salida ON FacturasProductosArmadosEntradaSalida (SalidaID)
;
CREATE INDEX ix_RegistroCheques_CobroPago ON RegistroCheques (IdCobroPago)
;
CREATE INDEX ix_RegistroCheques_Endoso ON RegistroCheques (Id2CobroPagoEndoso)
;
