// Approvals under a real fault: clerks approving payment records, each in a process of its own,
// killed with SIGKILL at random moments. Whatever moment a kill hits, every record stored as
// approved has exactly one novelty carrying its number, no novelty lacks its approved record, and
// every approval a clerk saw return is stored.

#include "PaymentsFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <memory>
#include <set>

namespace {

constexpr int kRounds = 8;
constexpr int kWorkersPerRound = 3;
constexpr int kRecordsEach = 400;  // more than a worker reaches before it is killed

std::unique_ptr<QProcess> StartWorker(const TestDb& db, int employee, int count)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = WorkerEnvironment(db.Logon(QStringLiteral("E%1").arg(employee)));
    env.remove(QStringLiteral("VNMRUVEL_SQL_TRACE"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(VNM_APPROVE_WORKER),
             {db.Alias(), QStringLiteral("1"), QString::number(employee), QString::number(count)});
    return p;
}

// "employee|request" of each approval a worker printed.
void Collect(QProcess& p, std::set<QString>& approved)
{
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        // A line cut by the kill is not an approval the clerk saw.
        if (parts.size() == 3 && !parts[2].isEmpty()) approved.insert(parts[0] + u'|' + parts[1]);
    }
}

TEST(PaymentsAtomicity, KilledApprovalsLeaveEachApprovedRecordWithExactlyItsNovelty)
{
    PaymentsDatabase db;
    db.Insert("GN_EMPRE", {{"COD_EMPR", 1}, {"INI_EMPR", "EMP1"}, {"NOM_EMPR", "EMPRESA UNO"}});
    db.Insert("NM_PAUVR", {{"COD_EMPR", 1}, {"TAS_EMPR", 12.5}, {"COD_CONC", 77}});

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);

    std::set<QString> approved;
    int kills = 0;
    int employee = 3000;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int w = 0; w < kWorkersPerRound; ++w) workers.push_back(StartWorker(db, ++employee, kRecordsEach));
        for (auto& p : workers) {
            // Once it approves, let it run a random while, then kill it wherever it is.
            ASSERT_TRUE(p->waitForReadyRead(60000)) << p->readAllStandardError().toStdString();
            if (p->waitForFinished(int(random.bounded(5, 250)))) {
                ADD_FAILURE() << "a worker ended before it was killed: " << p->readAllStandardError().toStdString();
                continue;
            }
            p->kill();
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(QProcess::CrashExit, p->exitStatus());
            ++kills;
            Collect(*p, approved);
        }
    }
    EXPECT_GE(kills, 20);

    // A clerk after the kills works on the same file to the end.
    auto last = StartWorker(db, ++employee, 30);
    ASSERT_TRUE(last->waitForFinished(120000));
    EXPECT_EQ(0, last->exitCode()) << last->readAllStandardError().toStdString();
    Collect(*last, approved);

    // The SQLite file survives the kills whole; a PostgreSQL server never shares its files with a client.
    if (!OnPostgres()) {
        EXPECT_EQ(QStringList {"ok"}, db.Dump(QStringLiteral("PRAGMA integrity_check")));
    }
    // Every approved record: exactly one novelty with its number.
    EXPECT_EQ(QStringList(),
              db.Dump(QStringLiteral(
                  "SELECT R.COD_EMPL, R.RMT_SOUV, R.RMT_RUVE, COUNT(N.SEC_CONC) FROM NM_RUVEL R LEFT JOIN NM_NOVED N "
                  "ON N.COD_EMPR = R.COD_EMPR AND N.COD_EMPL = R.COD_EMPL AND N.NRO_CONT = R.NRO_CONT "
                  "AND N.SEC_CONC = R.RMT_RUVE WHERE R.EST_SOLI = 'A' GROUP BY R.COD_EMPL, R.RMT_SOUV, R.RMT_RUVE "
                  "HAVING COUNT(N.SEC_CONC) <> 1")));
    // Every novelty: its approved record, with the record's value.
    EXPECT_EQ(QStringList(),
              db.Dump(QStringLiteral(
                  "SELECT N.COD_EMPL, N.SEC_CONC FROM NM_NOVED N LEFT JOIN NM_RUVEL R ON R.COD_EMPR = N.COD_EMPR "
                  "AND R.COD_EMPL = N.COD_EMPL AND R.NRO_CONT = N.NRO_CONT AND R.RMT_RUVE = N.SEC_CONC "
                  "AND R.EST_SOLI = 'A' AND R.VAL_SUBS = N.VAL_CUOT WHERE R.RMT_RUVE IS NULL")));
    // Every approval a clerk saw return is stored.
    std::set<QString> stored;
    for (const QString& row : db.Dump(QStringLiteral("SELECT COD_EMPL, RMT_SOUV FROM NM_RUVEL WHERE EST_SOLI = 'A'")))
        stored.insert(row);
    for (const QString& a : approved) EXPECT_TRUE(stored.count(a)) << a.toStdString();
    EXPECT_GE(stored.size(), approved.size());
    EXPECT_GE(approved.size(), size_t(30));
    std::printf("[          ] %d kills, %zu approvals seen, %zu stored, %s pending\n", kills, approved.size(),
                stored.size(),
                qPrintable(db.Dump(QStringLiteral("SELECT COUNT(*) FROM NM_RUVEL WHERE EST_SOLI = 'P'")).value(0)));
}

}  // namespace
