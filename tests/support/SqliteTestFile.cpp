/*
 * Fills a test's SQLite file through the demo program or over a raw connection, turning failures
 * into test failures.
 */
#include "support/SqliteTestFile.h"

#include "support/RawSqlite.h"
#include "server/VNmRuvelSchema.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <exception>

void MakeSqliteTestFile(const QString& path, TTestContents contents)
{
    if (contents == TTestContents::Demo) {
        QProcess p;
        p.start(QStringLiteral(VNM_DEMO_DB_PROGRAM), {path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            ADD_FAILURE() << "vnmruvel-demo-db: " << p.readAllStandardError().toStdString();
        return;
    }
    WithRawSqlite(path, [&](QSqlDatabase& db) {
        // Empty stops here, so no schema statement runs.
        if (contents != TTestContents::Schema) return;
        try {
            // An exception from CreateSchema becomes a test failure instead of leaving this
            // function.
            CreateSchema(db);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "schema: " << e.what();
        }
    });
}
