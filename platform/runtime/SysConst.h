/*
 * Builds the message texts that the conversion functions and EAbort put into their exceptions. The
 * functions hold no state and throw nothing themselves: the caller picks the exception class and
 * passes the text in. Being inline, they can be included by many sources without duplicate
 * definitions.
 */
#pragma once
// The runtime's own messages, in the Spanish of the suite's runtime; %1, %2... stand for the values.

#include <QString>

namespace SysConst {

inline QString InvalidInteger(const QString& text)
{
    return QStringLiteral("'%1' no es un valor entero válido").arg(text);
}

inline QString InvalidFloat(const QString& text)
{
    return QStringLiteral("'%1' no es un valor de punto flotante válido").arg(text);
}

inline QString InvalidDate(const QString& text)
{
    return QStringLiteral("'%1' no es una fecha válida").arg(text);
}

inline QString InvalidDateTime(const QString& text)
{
    return QStringLiteral("'%1' no es una fecha y hora válida").arg(text);
}

inline QString DateEncodeError()
{
    return QStringLiteral("Argumento no válido para codificar una fecha");
}
inline QString TimeEncodeError()
{
    return QStringLiteral("Argumento no válido para codificar una hora");
}

inline QString InvalidVarCast(const QString& from, const QString& to)
{
    // Both values go into one arg call, which replaces the markers in a single pass; with two
    // chained calls, a "%2" inside the first value would be taken for a marker.
    return QStringLiteral("No se puede convertir una variante de tipo (%1) al tipo (%2)").arg(from, to);
}

inline QString ListIndexError(int index)
{
    return QStringLiteral("Índice de lista fuera de los límites (%1)").arg(index);
}

inline QString VarArrayBounds()
{
    return QStringLiteral("Índice de variante o de arreglo seguro fuera de los límites");
}

inline QString UnknownException()
{
    return QStringLiteral("Excepción desconocida");
}

inline QString OperationAborted()
{
    return QStringLiteral("Operación cancelada");
}
inline QString InvalidOp()
{
    return QStringLiteral("Operación de punto flotante no válida");
}

}  // namespace SysConst
