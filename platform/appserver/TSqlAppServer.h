#pragma once
// The application server over Qt SQL: named providers, posted changes, EjecutarSQL and
// BuscarPathProgramaArreglo on the database that the logon context names.
//
// Protocol "SQLITE" (the embedded default): `Alias` is the database file; it must exist (the
// server never creates a database).
// Protocol "POSTGRESQL" (a shared server, Qt's QPSQL driver): `Server` is "HOST" or "HOST:PORT"
// ("[ADDRESS]:PORT" for IPv6; 5432 by default), `Alias` the database name, `User` and `Password`
// the login, which the server checks. The connection uses TLS when the server offers it and
// requires it for any host but this machine; when libpq's settings name a root certificate
// (PGSSLROOTCERT, or ~/.postgresql/root.crt) the server's certificate is verified against it,
// host name included.
//
// Statements run as the client sent them. The markers (":NAME", found by ScanMarkers) become
// positional parameters, a repeated name binding its parameter at each place; date-times are
// bound as "YYYY-MM-DD HH:MM:SS.zzz" on both backends. Prepared statements are kept in a cache
// per statement text. The columns of an answer are typed by the driver (declared types and
// origins), never by reading the statement; posted changes are written by the driver's statement
// builder. Every statement is traced when VNMRUVEL_SQL_TRACE is set (TSqlTrace.h).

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
    // Opens the database; raises EDatabaseError with a clear text when it cannot (no such file
    // or database, the server down, the login refused). `programPaths` is the statement that
    // BuscarPathProgramaArreglo runs for each program code (one marker, one column); empty when
    // the server has none.
    TSqlAppServer(const TLogonContext& logon, std::vector<TSqlProvider> providers,
                  const QString& programPaths = QString());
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
