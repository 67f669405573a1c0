// Several users posting new payment records of one company into one database at the same time,
// each in a process of its own: every record is stored, and every number is given once. On
// SQLite they share the file, on PostgreSQL the server.

#include "PaymentsFixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int kWorkers = 8;
constexpr int kRecordsEach = 500;

TEST(PaymentsConcurrency, ParallelInsertionsGetDistinctNumbersAndNoneIsLost)
{
    PaymentsDatabase db;
    db.Insert("GN_EMPRE", {{"COD_EMPR", 1}, {"INI_EMPR", "EMP1"}, {"NOM_EMPR", "EMPRESA UNO"}});
    db.Insert("NM_PAUVR", {{"COD_EMPR", 1}, {"TAS_EMPR", 12.5}, {"COD_CONC", 77}});
    QTemporaryDir traces;

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = WorkerEnvironment(db.Logon(QStringLiteral("W%1").arg(w)));
        env.insert(QStringLiteral("VNMRUVEL_SQL_TRACE"), traces.filePath(QStringLiteral("worker%1.jsonl").arg(w)));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(VNM_PAYMENTS_WORKER),
                 {db.Path(), QStringLiteral("1"), QString::number(w), QString::number(kRecordsEach)});
        workers.push_back(std::move(p));
    }

    std::set<int> numbers;
    std::map<QString, QString> reported;  // "employee|request" -> number, as each worker saw it
    int attempts = 0, numberings = 0, mostForOne = 0;
    for (int w = 0; w < kWorkers; ++w) {
        QProcess& p = *workers[size_t(w)];
        ASSERT_TRUE(p.waitForFinished(600000)) << "worker " << w;
        EXPECT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(kRecordsEach, lines.size()) << "worker " << w;
        for (const QString& line : lines) {
            numbers.insert(line.section(u' ', 1).toInt());
            reported[QStringLiteral("%1|%2").arg(2000 + w).arg(line.section(u' ', 0, 0))] = line.section(u' ', 1);
        }
        std::map<QString, int> perRecord;  // attempts by request number
        for (const SqlTraceLine& l : ReadSqlTrace(traces.filePath(QStringLiteral("worker%1.jsonl").arg(w)))) {
            numberings += l.Provider == QLatin1String("DtsPRmtRuvel");
            if (l.Kind != QLatin1String("apply") || l.Update != QLatin1String("insert")) continue;
            ++attempts;
            for (const SqlTraceParam& p : l.Params)
                if (p.Name == QLatin1String("RMT_SOUV")) mostForOne = std::max(mostForOne, ++perRecord[p.Text()]);
        }
    }

    // Every insertion stored, numbered 0 to 3999 without a gap or a repeat.
    const int total = kWorkers * kRecordsEach;
    EXPECT_EQ(QStringList({QString::number(total)}), db.Dump(QStringLiteral("SELECT COUNT(*) FROM NM_RUVEL")));
    EXPECT_EQ(QStringList({QStringLiteral("%1|0|%2").arg(total).arg(total - 1)}),
              db.Dump(QStringLiteral("SELECT COUNT(DISTINCT RMT_RUVE), MIN(RMT_RUVE), MAX(RMT_RUVE) FROM NM_RUVEL")));
    EXPECT_EQ(size_t(total), numbers.size());
    // Each worker's record carries the number the worker was told.
    std::map<QString, QString> stored;
    for (const QString& row : db.Dump(QStringLiteral("SELECT COD_EMPL, RMT_SOUV, RMT_RUVE FROM NM_RUVEL")))
        stored[row.section(u'|', 0, 1)] = row.section(u'|', 2);
    EXPECT_EQ(reported, stored);
    // Each store that met another user's number was numbered again before the next attempt.
    EXPECT_EQ(numberings, attempts);
    EXPECT_GE(TDtmNmRuvel::kIntentosNumeracion, mostForOne);
    std::printf("[          ] %d insertions, %d attempts to store them, at most %d for one\n", total, attempts,
                mostForOne);
}

}  // namespace
