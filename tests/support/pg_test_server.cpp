// The ctest fixture of the PostgreSQL test server: "start DIR" starts it and writes its
// coordinates to DIR/server.ini, "stop DIR" stops it. Without the server binaries, start records
// why in DIR/server.ini and succeeds, so that the database tests skip PostgreSQL and say so.

#include "support/PgTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop"))) {
        std::fprintf(stderr, "usage: pg_test_server start|stop DIR\n");
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath();
    PgTestServer::Stop(folder);  // a server left by an interrupted run goes first
    if (args[1] == QLatin1String("stop")) {
        QDir(folder).removeRecursively();
        return 0;
    }
    QDir(folder).removeRecursively();
    TPgServerInfo info;
    if (PgTestServer::BinDir().isEmpty()) {
        info.Missing = QStringLiteral("PostgreSQL server binaries not found in /usr/lib/postgresql/*/bin");
        QDir().mkpath(folder);
        std::printf("%s\n", qPrintable(info.Missing));
        return PgTestServer::WriteInfo(folder, info) ? 0 : 1;
    }
    QString error;
    if (!PgTestServer::Start(folder, info, error)) {
        std::fprintf(stderr, "pg_test_server: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("PostgreSQL test server on %s:%d\n", qPrintable(info.Host), info.Port);
    return 0;
}
