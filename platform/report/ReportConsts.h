/*
 * Builds the Spanish texts that the report code puts into its exceptions, either as whole messages
 * or as the reason part of one.
 */
#pragma once
// The report engine's own messages, in the Spanish of the suite's runtime.

#include <QString>

namespace ReportConsts {

inline QString CannotCreateFile(const QString& path, const QString& reason)
{
    // Both arguments go into a single arg call, which fills the two places at once; with two
    // chained calls, a path containing "%2" would be taken for a place to fill.
    return QStringLiteral("No se puede crear el archivo \"%1\". %2").arg(path, reason);
}

inline QString CannotOpenFile(const QString& path, const QString& reason)
{
    return QStringLiteral("No se puede abrir el archivo \"%1\". %2").arg(path, reason);
}

inline QString PageDoesNotExist(int page)
{
    return QStringLiteral("La página %1 no existe.").arg(page);
}

// Reasons after CannotCreateFile.
inline QString PdfWriterDidNotStart()
{
    return QStringLiteral("El generador de PDF no pudo empezar.");
}
inline QString PictureNotReadBack()
{
    return QStringLiteral("Una imagen del documento no se pudo volver a leer.");
}

inline QString JpegWriterFailed(const QString& detail)
{
    return QStringLiteral("El generador de JPEG falló: %1").arg(detail);
}

// Used as a reason too: ItemToJson raises it, and SaveToFile catches it and sets it after the path
// through CannotCreateFile.
inline QString PictureNotWritten()
{
    return QStringLiteral("Una imagen no se pudo escribir.");
}

// TQuickRep::Prepare raises it as the whole message.
inline QString NoDataSet()
{
    return QStringLiteral("El reporte no tiene conjunto de datos");
}

inline QString DataSetNotFound(const QString& name)
{
    return QStringLiteral("No se encontró el conjunto de datos \"%1\" del reporte").arg(name);
}

inline QString UnknownName(const QString& name, const QString& text)
{
    return QStringLiteral("Nombre desconocido [%1] en el texto del reporte \"%2\"").arg(name, text);
}

inline QString PrinterDidNotStart()
{
    return QStringLiteral("La impresora no pudo empezar a imprimir");
}

}  // namespace ReportConsts
