/*
 * Loads a client dataset's rows from a provider on the application server and sends each posted
 * change back as an update request. Opening and refreshing both go through Fetch, storing goes
 * through StoreRecord, and both get the server from Server, which relies on RemoteServer to find
 * the connection. A process-wide list of living datasets lets a connection bind itself to those
 * waiting for its name and release them when it is destroyed. The list has no lock, so datasets
 * and connections must be created and destroyed on one thread.
 */
#include "platform/components/SClientDataSet.h"

#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"

#include <algorithm>
#include <vector>

namespace {
// Every client dataset alive: a new connection resolves the names that wait for it.
std::vector<SClientDataSet*>& DataSets()
{
    // Built on first use, so a dataset with static storage can register whatever the
    // initialisation order.
    static std::vector<SClientDataSet*> list;
    return list;
}
}  // namespace

SClientDataSet::SClientDataSet(const QString& name) : TClientDataSet(name)
{
    DataSets().push_back(this);
}

SClientDataSet::~SClientDataSet()
{
    auto& list = DataSets();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// An explicitly set connection comes first, then the one the name was bound to, then a lookup by
// name. The lookup result is not stored, so it may differ between calls.
SDCOMConnection* SClientDataSet::RemoteServer() const
{
    if (FRemoteServer) return SDCOMConnection::Exists(FRemoteServer) ? FRemoteServer : nullptr;
    if (FResolved) return FResolved;
    if (!FRemoteServerName.isEmpty()) return SDCOMConnection::FindConnection(FRemoteServerName);
    return nullptr;
}

void SClientDataSet::SetRemoteServer(SDCOMConnection* connection)
{
    FRemoteServer = connection;
    FResolved = nullptr;
    FRemoteServerName.clear();
}

void SClientDataSet::SetRemoteServerName(const QString& connectionName)
{
    FRemoteServer = nullptr;
    FResolved = nullptr;
    FRemoteServerName = connectionName;
}

// Binds only datasets that have a name and no connection yet, so a later connection of the same
// name leaves existing bindings alone.
void SClientDataSet::ConnectionCreated(SDCOMConnection* connection)
{
    if (connection->Name().isEmpty()) return;
    for (SClientDataSet* dataSet : DataSets())
        if (!dataSet->FRemoteServer && !dataSet->FResolved && !dataSet->FRemoteServerName.isEmpty()
            && dataSet->FRemoteServerName.compare(connection->Name(), Qt::CaseInsensitive) == 0)
            dataSet->FResolved = connection;
}

// Clears name bindings only. A pointer given to SetRemoteServer stays, and RemoteServer checks it
// against the living connections before returning it.
void SClientDataSet::ConnectionDestroyed(SDCOMConnection* connection)
{
    for (SClientDataSet* dataSet : DataSets())
        if (dataSet->FResolved == connection) dataSet->FResolved = nullptr;
}

// Checks connection and provider name before AppServer, which may connect, so an incomplete setup
// fails without creating a server object.
TAppServer& SClientDataSet::Server() const
{
    SDCOMConnection* connection = RemoteServer();
    if (!connection) {
        if (!FRemoteServerName.isEmpty()) throw EDatabaseError(DBConsts::RemoteServerNotFound(FRemoteServerName));
        throw EDatabaseError(DBConsts::MissingDataPacket());
    }
    if (FProviderName.isEmpty()) throw EDatabaseError(DBConsts::MissingDataPacket());
    return *connection->AppServer();
}

void SClientDataSet::Fetch()
{
    TDataPacket packet = Server().GetRecords(FProviderName, CommandText(), Params());
    std::vector<TFieldDef> columns;
    columns.reserve(packet.Columns.size());
    for (const TColumnDesc& c : packet.Columns) columns.emplace_back(c.Name, c.DataType, c.Size, c.Required, c.InKey);
    SetData(std::move(columns), std::move(packet.Rows));
}

// While CreateDataSet is building a local table there is no provider to ask, so the base class
// does the opening.
void SClientDataSet::InternalOpen()
{
    if (Creating()) {
        TClientDataSet::InternalOpen();
        return;
    }
    Fetch();
}

bool SClientDataSet::InternalRefresh()
{
    if (Local()) return false;
    Fetch();
    return true;
}

// Builds one update request from the fields that are key or updatable, then applies it within a
// transaction. oldRow and newRow may be null; the matching value then keeps its default.
void SClientDataSet::StoreRecord(TRecordChange change, const TRow* oldRow, const TRow* newRow)
{
    if (Local()) return;  // a table made by CreateDataSet lives in the client only
    TUpdateRequest request;
    request.Kind = change == TRecordChange::Insert ? TUpdateKind::Insert
        : change == TRecordChange::Modify          ? TUpdateKind::Modify
                                                   : TUpdateKind::Delete;
    request.TableName = FSMainTable;
    for (const TField* field : Fields()) {
        const int column = FieldColumn(field);
        if (column < 0) continue;
        const bool key = (field->ProviderFlags() & pfInKey) != 0;
        const bool update = (field->ProviderFlags() & pfInUpdate) != 0;
        if (!key && !update) continue;
        TUpdateValue value;
        value.Name = Columns()[size_t(column)].Name;
        value.DataType = field->DataType();
        value.InKey = key;
        if (oldRow) value.OldValue = (*oldRow)[size_t(column)];
        // A key without pfInUpdate sends its old value only, enough to find the row but not to
        // change it.
        if (newRow && update) value.NewValue = (*newRow)[size_t(column)];
        switch (change) {
        case TRecordChange::Insert:
            value.Modified = update;
            break;
        case TRecordChange::Modify:
            // Changing an updatable key from 5 to 7 sends OldValue 5, NewValue 7 and Modified
            // true; an untouched field is sent with Modified false.
            value.Modified = update && value.OldValue != value.NewValue;
            break;
        case TRecordChange::Delete:
            value.Modified = false;
            break;
        }
        request.Fields.push_back(std::move(value));
    }
    TAppServer& server = Server();
    // If the caller already has a transaction open, this method neither commits nor rolls back;
    // the exception still reaches the caller, who decides.
    const bool own = !server.InTransaction();
    if (own) server.StartTransaction();
    try {
        server.ApplyUpdate(FProviderName, request);
        if (change != TRecordChange::Delete && OnStoreRecord) OnStoreRecord(this);
        if (own) server.Commit();
    } catch (...) {
        if (own) {
            try {
                server.Rollback();
            } catch (const Exception&) {
                // The error that failed the unit is the one to report.
            }
        }
        // The inner handler has finished by now, so this rethrows the original error, not one
        // raised by Rollback.
        throw;
    }
}
