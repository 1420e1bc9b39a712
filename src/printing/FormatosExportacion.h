#pragma once

#include <QString>

// The export and mail entries of the report window: the engine's format code, the extension of
// the file and the filter of the save dialog.
struct EntradaExportacion {
    const char *control;
    int codigo;
    const char *extension;
    const char *filtro;
    bool sinComillasDobles;  // "..a Excel" leaves its empty texts without their pair of quotes
};

// The entry of a menu control by its name; error 5 for another name.
const EntradaExportacion &FormatoDeEntrada(const QString &control);

// The report file's name without its folder, its last three characters replaced by the extension.
QString NombreExportacion(const QString &archivoInforme, const QString &extension);
// The path with "." and the extension appended unless it already ends so (case ignored).
QString ConExtension(const QString &ruta, const QString &extension);
// "/" becomes "." in the file name, what follows the last "\" of a path written the Windows way.
QString SinBarrasEnNombre(const QString &ruta);
// The folder ExportRPT of the program folder, where mailed reports are written.
QString CarpetaExportRPT();
