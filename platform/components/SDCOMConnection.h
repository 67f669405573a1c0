#pragma once
// The suite's connection component (SDCOMConnection of the component package): names the
// application server object by class identifier and name and, once connected, holds that server,
// created from the base package's logon globals. Client datasets reach the server through it.

#include "platform/appserver/TAppServer.h"

#include <QString>
#include <memory>

class SDCOMConnection {
public:
    // `name` lets client datasets created before this object find it later
    // (SClientDataSet::SetRemoteServerName), e.g. "FrmNmRuvel.DCOMCnction".
    explicit SDCOMConnection(const QString& name = QString());
    ~SDCOMConnection();
    SDCOMConnection(const SDCOMConnection&) = delete;
    SDCOMConnection& operator=(const SDCOMConnection&) = delete;

    const QString& Name() const { return FName; }
    const QString& ServerGUID() const { return FServerGUID; }
    void SetServerGUID(const QString& guid) { FServerGUID = guid; }
    const QString& ServerName() const { return FServerName; }
    void SetServerName(const QString& name) { FServerName = name; }

    // Connecting creates the server object through TAppServerRegistry from the logon in force
    // (TSuiteLogon: gStProtocolo, gStAliasCnx, gStParSrv, gStParUsu and gStParPas); its errors
    // are not caught.
    bool Connected() const { return FServer != nullptr; }
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // The server object, with its methods (EjecutarSQL, BuscarPathProgramaArreglo, the providers);
    // connects first when not connected.
    TAppServer* AppServer();
    // Uses the given server object instead of creating one (a test, or a host that made it).
    void SetAppServer(std::shared_ptr<TAppServer> server) { FServer = std::move(server); }

    // The living connection of that name (letter case ignored; the latest made wins); nullptr when none.
    static SDCOMConnection* FindConnection(const QString& name);
    static bool Exists(const SDCOMConnection* connection);

private:
    QString FName;
    QString FServerGUID;
    QString FServerName;
    std::shared_ptr<TAppServer> FServer;
};
