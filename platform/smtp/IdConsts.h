/*
 * Builds the error texts that the mail components put into EIdException, filling in the host,
 * port, address or library detail the caller hands over.
 */
#pragma once
// The mail components' own messages, in the Spanish of the suite's runtime; texts that libcurl or
// GMime give are passed on as the library words them.

#include <QString>

namespace IdConsts {

inline QString LibraryNotInitialised()
{
    return QStringLiteral("No se pudo inicializar la biblioteca de SMTP.");
}

inline QString AddressHoldsControlCharacter(const QString& address)
{
    // The caller passes the address through simplified(), so a line break in it shows as a space
    // in the message.
    return QStringLiteral("La dirección de correo \"%1\" contiene un carácter de control.").arg(address);
}

inline QString TimedOut(const QString& host, int port, const QString& detail)
{
    return QStringLiteral("Tiempo de espera agotado: el servidor de correo %1, puerto %2, no respondió a tiempo (%3).")
        .arg(host)
        .arg(port)
        .arg(detail);
}

inline QString InvalidPort(const QString& host)
{
    // Port 0 is also what a client holds until SetPort() is called.
    return QStringLiteral("No se puede conectar a %1 en el puerto 0: no es un puerto válido.").arg(host);
}

inline QString InvalidHost(const QString& host, const QString& detail)
{
    // Both values go into one arg() call: with chained calls, a "%2" inside the host would be
    // replaced by the detail.
    return QStringLiteral("El servidor de correo \"%1\" no es un nombre de equipo ni una dirección válida: %2.")
        .arg(host, detail);
}

inline QString TimeoutsTooShort()
{
    return QStringLiteral("Los tiempos de espera de SMTP deben ser de al menos un segundo.");
}

inline QString AlreadyConnected(const QString& host)
{
    return QStringLiteral("Ya hay una conexión con el servidor de correo %1.").arg(host);
}

inline QString NotConnected()
{
    return QStringLiteral("No hay conexión con el servidor de correo.");
}
inline QString NoRecipient()
{
    return QStringLiteral("El mensaje no tiene destinatario.");
}

inline QString AddressListHoldsControlCharacter(const QString& text)
{
    return QStringLiteral("La lista de direcciones \"%1\" contiene un carácter de control.").arg(text);
}

inline QString NotPlainAddressList(const QString& text, const QString& item)
{
    // The item is the first one refused, or the whole trimmed text when a quote or bracket is
    // unbalanced.
    return QStringLiteral("El texto \"%1\" no es una lista de direcciones de correo simples: \"%2\".").arg(text, item);
}

inline QString NoValidAddress(const QString& text)
{
    return QStringLiteral("El texto \"%1\" no contiene ninguna dirección de correo válida.").arg(text);
}

inline QString MessageNotBuilt()
{
    return QStringLiteral("No se pudo construir el mensaje de correo.");
}

}  // namespace IdConsts
