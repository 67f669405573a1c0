#pragma once
// What the payment data module reaches of the module's main window: the user's code, the
// window's connection, the request-state combo and the document client with the bytes it read.
// The window (screen/) sits above the data module and is made after it; it answers through this
// face, and the data module never includes it.

#include "platform/runtime/UnicodeString.h"

#include <QByteArray>

#include <memory>

class SDCOMConnection;
class THTTPrioClientObject;

class TVentanaNmRuvel {
public:
    virtual UnicodeString CodiUsua() = 0;
    // DCOMCnction; nullptr until the base form has made it.
    virtual SDCOMConnection* Conexion() const = 0;
    // Enables or disables the request-state combo, once the window has made it.
    virtual void HabilitarEstado(bool habilitado) = 0;
    // The document client the window holds at the time, and the bytes of the document last read.
    virtual std::unique_ptr<THTTPrioClientObject>& ClienteDocumentos() = 0;
    virtual QByteArray& BytesDocumento() = 0;

    // The main window while the module's variable FrmNmRuvel names it, otherwise nullptr. The
    // window sets the look-up when it is made.
    using Busqueda = TVentanaNmRuvel* (*)();
    static void SetBusqueda(Busqueda busqueda) { FBusqueda = busqueda; }
    static TVentanaNmRuvel* Actual() { return FBusqueda ? FBusqueda() : nullptr; }

protected:
    ~TVentanaNmRuvel() = default;

private:
    static inline Busqueda FBusqueda = nullptr;
};
