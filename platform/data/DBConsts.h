/*
 * Builds the error texts that the dataset code throws as EDatabaseError, with the offending name
 * or value put in. The functions keep no state and throw nothing on purpose; choosing the
 * exception is left to the caller.
 */
#pragma once
// The dataset framework's own messages, in the Spanish of the suite's runtime.

#include <QString>

namespace DBConsts {

// CheckRequiredFields passes the display label here, while FieldNotFound and DuplicateFieldName
// get the raw field name.
inline QString FieldRequired(const QString& label)
{
    return QStringLiteral("El campo '%1' debe tener un valor").arg(label);
}

inline QString FieldRangeError(const QString& value, const QString& label, const QString& min, const QString& max)
{
    // One arg call fills the four marks in a single pass, so a value that itself contains "%2" is
    // shown as typed; chained calls would replace marks inside texts already inserted. With "150",
    // "Edad", "0" and "120" the range reads "de 0 a 120".
    return QStringLiteral("%1 no es un valor válido para el campo '%2'. El rango permitido es de %3 a %4")
        .arg(value, label, min, max);
}

inline QString DataSetOpen()
{
    return QStringLiteral("No se puede realizar esta operación en un conjunto de datos abierto");
}
inline QString DataSetClosed()
{
    return QStringLiteral("No se puede realizar esta operación en un conjunto de datos cerrado");
}
inline QString DataSetEmpty()
{
    return QStringLiteral("No se puede realizar esta operación en un conjunto de datos vacío");
}
inline QString NotEditing()
{
    return QStringLiteral("El conjunto de datos no está en modo de edición o inserción");
}
// TClientDataSet throws this when it is opened other than by CreateDataSet, and when CreateDataSet
// finds no columns to build from.
inline QString MissingDataPacket()
{
    return QStringLiteral("Falta el proveedor de datos o el paquete de datos");
}

inline QString DuplicateFieldName(const QString& name)
{
    return QStringLiteral("Nombre de campo duplicado '%1'").arg(name);
}

inline QString FieldNotFound(const QString& name)
{
    return QStringLiteral("No se encontró el campo '%1'").arg(name);
}

inline QString FieldReadOnly(const QString& label)
{
    return QStringLiteral("El campo '%1' no se puede modificar").arg(label);
}

inline QString FieldWithoutDataSet(const QString& name)
{
    return QStringLiteral("El campo '%1' no tiene conjunto de datos").arg(name);
}

inline QString FieldAccessError(const QString& label, const QString& type)
{
    return QStringLiteral("No se puede acceder al campo '%1' como tipo %2").arg(label, type);
}

inline QString RowsOfWrongWidth(const QString& dataSet)
{
    return QStringLiteral("El paquete de datos de %1 tiene filas de un ancho equivocado").arg(dataSet);
}

inline QString ValuesDoNotMatchFields(const QString& fields)
{
    return QStringLiteral("Los valores no corresponden a los campos %1").arg(fields);
}

// ReadDisplayRow passes its row number as it is, counted from 0, so "La fila 7" is the eighth row
// shown.
inline QString RowDoesNotExist(int row, const QString& dataSet)
{
    return QStringLiteral("La fila %1 de %2 no existe").arg(row).arg(dataSet);
}

inline QString InvalidFilter(const QString& text)
{
    return QStringLiteral("Expresión de filtro no válida: %1").arg(text);
}

inline QString ParameterNotFound(const QString& name)
{
    return QStringLiteral("No se encontró el parámetro '%1'").arg(name);
}

inline QString RemoteServerNotFound(const QString& name)
{
    return QStringLiteral("No se encontró el servidor remoto '%1'").arg(name);
}

}  // namespace DBConsts
