#pragma once
// The application server over Qt SQL: named providers, posted changes, EjecutarSQL and
// BuscarPathProgramaArreglo on the database that the logon context names.
//
// Protocol "SQLITE": `Alias` is the database file; it must exist (the server never creates a
// database). Any other protocol is refused for now. Statements are kept portable to PostgreSQL.
//
// Statements are prepared once per statement text and reused with new values; the markers
// (":NAME", in order of appearance, not inside quoted literals) become positional parameters and a
// repeated marker name binds its parameter at each place. Every statement is traced when
// VNMRUVEL_SQL_TRACE is set (TSqlTrace.h).

#include "platform/appserver/TAppServer.h"

#include <memory>
#include <vector>

// One named provider of the server.
struct TSqlProvider {
    QString Name;
    QString Statement;  // its own statement, run when the client sends none
    QString MainTable;  // the table its posted changes go to; empty when it stores none
};

class TSqlAppServer : public TAppServer {
public:
    // Opens the database; raises EDatabaseError with the database's text when it cannot.
    TSqlAppServer(const TLogonContext& logon, std::vector<TSqlProvider> providers);
    ~TSqlAppServer() override;
    TSqlAppServer(const TSqlAppServer&) = delete;
    TSqlAppServer& operator=(const TSqlAppServer&) = delete;

    TDataPacket GetRecords(const QString& providerName, const QString& commandText, const TParams& params) override;
    void ApplyUpdate(const QString& providerName, const TUpdateRequest& update) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    int EjecutarSQL(Variant& statementAndValues, Variant& output, WideString& errorText) override;
    int BuscarPathProgramaArreglo(Variant& programs, const UnicodeString& credentials, UnicodeString& userType,
                                  UnicodeString& userCode, Variant& answer) override;

    // The Qt connection name of this server's database (unique per instance).
    QString ConnectionName() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
