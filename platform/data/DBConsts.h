#pragma once
// The dataset framework's own messages, in the Spanish of the suite's runtime.

#include <QString>

namespace DBConsts {

inline QString FieldRequired(const QString& label)
{
    return QStringLiteral("El campo '%1' debe tener un valor").arg(label);
}

inline QString FieldRangeError(const QString& value, const QString& label, const QString& min, const QString& max)
{
    return QStringLiteral("%1 no es un valor válido para el campo '%2'. El rango permitido es de %3 a %4")
        .arg(value, label, min, max);
}

}  // namespace DBConsts
