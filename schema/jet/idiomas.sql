-- IDIOMAS.MDB: the languages offered by the language choice and the translation of the system's
-- Spanish texts (whole texts or single words) into each of them.
CREATE TABLE Idiomas (
    IdIdioma LONG NOT NULL,
    Nombre TEXT(100),
    CONSTRAINT pk_Idiomas PRIMARY KEY (IdIdioma)
)
;
CREATE TABLE Idiomas_Equivalencias (
    Id COUNTER,
    idIdioma LONG,
    Texto TEXT(255),
    Traduccion TEXT(255)
)
;
CREATE INDEX ix_Idiomas_Equivalencias_Texto ON Idiomas_Equivalencias (idIdioma, Texto)
;
