#pragma once
// The screen layer's own messages, in the Spanish of the suite's runtime.

#include <QString>

namespace UIConsts {

inline QString HostCannotShowWindows()
{
    return QStringLiteral("El objeto de aplicación Qt del programa anfitrión no puede mostrar ventanas");
}

}  // namespace UIConsts
