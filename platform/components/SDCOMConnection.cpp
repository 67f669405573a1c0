/*
 * Keeps a list of living connections and creates each one's server object on demand. AppServer
 * connects through SetConnected, which asks the registry for a server using the current logon.
 * Construction and destruction also notify the client datasets, so that those waiting for a name
 * are bound and later released.
 */
#include "platform/components/SDCOMConnection.h"

#include "platform/components/SClientDataSet.h"
#include "platform/components/TSuiteLogon.h"

#include <algorithm>
#include <vector>

namespace {
// Every connection alive, in creation order: names resolve here, and a client dataset checks
// here that the connection it was given still exists.
std::vector<SDCOMConnection*>& Connections()
{
    static std::vector<SDCOMConnection*> list;
    return list;
}
}  // namespace

SDCOMConnection::SDCOMConnection(const QString& name) : FName(name)
{
    Connections().push_back(this);
    SClientDataSet::ConnectionCreated(this);
}

SDCOMConnection::~SDCOMConnection()
{
    SClientDataSet::ConnectionDestroyed(this);
    auto& list = Connections();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SDCOMConnection::SetConnected(bool connected)
{
    if (connected == Connected()) return;
    if (!connected) {
        FServer.reset();
        return;
    }
    // Identifier, name and logon are read only here, so changing them while connected has no
    // effect until the next connect.
    FServer = TAppServerRegistry::CreateServer(FServerGUID, FServerName, TSuiteLogon::Current().Connection);
}

TAppServer* SDCOMConnection::AppServer()
{
    SetConnected(true);
    return FServer.get();
}

SDCOMConnection* SDCOMConnection::FindConnection(const QString& name)
{
    const auto& list = Connections();
    // Walks backwards so that the newest of several connections with the same name is found.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->FName.isEmpty() && (*it)->FName.compare(name, Qt::CaseInsensitive) == 0) return *it;
    return nullptr;
}

// Compares addresses without dereferencing, so a pointer to a destroyed connection may be passed.
bool SDCOMConnection::Exists(const SDCOMConnection* connection)
{
    const auto& list = Connections();
    return std::find(list.begin(), list.end(), connection) != list.end();
}
