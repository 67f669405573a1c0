#pragma once
// The suite's client dataset (SClientDataSet of the component package): a client dataset whose
// rows come from a named provider of the application server, reached through an SDCOMConnection.
//
// Open sends CommandText (empty: the provider's own statement) and Params to the provider and
// keeps the rows it answers. Post stores the insertion or the edit at once through the server's
// ApplyUpdate, before AfterPost runs: the key fields (pfInKey) find the row by their original
// values and only the changed fields are written; a refusal raises the server's error
// (EDatabaseError, EUniqueViolation for a duplicate key) and the record stays in insert or edit
// with its values. Delete removes the row on the server, then locally. Fields without pfInUpdate
// are not written; calculated and lookup fields never leave the client. A table made by
// CreateDataSet stays in the client.
//
// Each stored change is one unit of work of the server (or joins the one the caller opened):
// the posted row, then OnStoreRecord, which writes what belongs with the row while the record is
// still in insert or edit; both are committed together after it returns. An error of either
// rolls both back, and the post fails as a refusal does.
//
// SAuditFields and Company are kept as the layout sets them and change nothing: in our design
// the module stamps the audit columns (ACT_USUA, ACT_HORA, ACT_ESTA) itself in its new-record and
// after-edit handlers, and passes the company through parameters and filters. The dataset adds
// no value to a posted row and filters no row by company.

#include "platform/appserver/TAppServer.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/data/TClientDataSet.h"

class SClientDataSet : public TClientDataSet {
public:
    explicit SClientDataSet(const QString& name = QString());
    ~SClientDataSet() override;

    const QString& ProviderName() const { return FProviderName; }
    void SetProviderName(const QString& name) { FProviderName = name; }

    // The connection, or nullptr when none is set, the named one does not exist (yet), or the one
    // set has been destroyed.
    SDCOMConnection* RemoteServer() const;
    void SetRemoteServer(SDCOMConnection* connection);
    // Names a connection that may not exist yet. The first connection of that name made afterwards
    // is the dataset's from then on (a second main window of the same name does not take over the
    // datasets of the first); until one is made, or once it is destroyed, the name is looked up
    // each time the dataset needs it.
    void SetRemoteServerName(const QString& connectionName);
    const QString& RemoteServerName() const { return FRemoteServerName; }

    // Called by SDCOMConnection when one is made and destroyed: resolves and releases the names.
    static void ConnectionCreated(SDCOMConnection* connection);
    static void ConnectionDestroyed(SDCOMConnection* connection);

    const QString& SMainTable() const { return FSMainTable; }  // the table posted changes go to
    void SetSMainTable(const QString& table) { FSMainTable = table; }
    bool SAuditFields() const { return FSAuditFields; }
    void SetSAuditFields(bool audit) { FSAuditFields = audit; }
    int Company() const { return FCompany; }
    void SetCompany(int company) { FCompany = company; }

    // Inside the unit of work of a posted insertion or edit, after the row reached the server.
    TDataSetNotifyEvent OnStoreRecord;

protected:
    void InternalOpen() override;
    bool InternalRefresh() override;
    void StoreRecord(TRecordChange change, const TRow* oldRow, const TRow* newRow) override;

private:
    // EDatabaseError DBConsts::MissingDataPacket without a provider or a connection;
    // "Remote server 'X' not found" for a named connection that does not exist.
    TAppServer& Server() const;
    void Fetch();

    QString FProviderName;
    SDCOMConnection* FRemoteServer = nullptr;
    QString FRemoteServerName;
    SDCOMConnection* FResolved = nullptr;  // the connection the name was resolved to
    QString FSMainTable;
    bool FSAuditFields = false;
    int FCompany = 0;
};
