#pragma once
// A real PostgreSQL server for the tests: initdb and pg_ctl on 127.0.0.1, on a free port, in a
// folder of its own, stopped by its own pid folder. Never a system service, never another address.
//
// One server serves a whole ctest run: the fixture test "pg_test_server_start" starts it in
// VNM_PGTEST_DIR and writes its coordinates there, "pg_test_server_stop" stops it. A test
// process started without that folder starts a server of its own and stops it at exit.
//
// When this process runs as root, the server runs as the unprivileged user "nobody" (initdb and
// the server refuse root). Logins are checked with SCRAM passwords over TCP only.

#include <QString>

struct TPgServerInfo {
    QString Host = QStringLiteral("127.0.0.1");
    int Port = 0;
    QString Admin;  // a superuser of the test cluster
    QString AdminPassword;
    QString Missing;  // not empty: why there is no server (the binaries are missing)
};

class PgTestServer {
public:
    // Where the server binaries are (the newest /usr/lib/postgresql/*/bin with initdb and
    // pg_ctl); empty when there are none.
    static QString BinDir();

    // Starts a cluster in `folder` (made when absent). False with `error` when it cannot. With a
    // certificate and key, the server offers TLS with them (ssl=on).
    static bool Start(const QString& folder, TPgServerInfo& info, QString& error,
                      const QString& tlsCertificate = QString(), const QString& tlsKey = QString());
    static void Stop(const QString& folder);

    static bool WriteInfo(const QString& folder, const TPgServerInfo& info);
    static bool ReadInfo(const QString& folder, TPgServerInfo& info);

    // The server of this run: the shared one of VNM_PGTEST_DIR, else one of this process.
    static const TPgServerInfo& Shared();
};
