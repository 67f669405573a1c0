/*
 * Runs the demo database program as a child process and checks what it leaves on disk, then
 * queries a database opened with the demo contents. The process tests combine a run helper with a
 * sorted folder listing: a refusal must exit with 1, give its reason on standard error and leave
 * the folder as it was. The content tests share a fixture that owns the database. They check
 * relations between tables, such as tasks against users and requests against contracts, and
 * finally compare the document folder with the paths derived from the task rows.
 */
#include "TestDatabase.h"
#include "support/ScopedUmask.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Outcome of one run. ExitCode is -1 when the process did not end normally, a value that matches
// none of the codes 0, 1 and 2 the tests expect. Error holds standard error decoded from the local
// 8-bit encoding.
struct DemoRun {
    int ExitCode;
    QString Error;
};

DemoRun RunDemo(const QStringList& args)
{
    QProcess p;
    p.start(TestDatabase::DemoProgram(), args);
    // The wait is limited to 60 seconds. A timeout or a failed start is recorded as a test failure
    // here, and the function still goes on to return a result.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Lists files and folders at every depth as paths relative to the folder. Hidden entries are
// included, so a leftover dot file would also break a comparison. The sort is needed because
// QDirIterator promises no order, and the tests compare whole lists.
QStringList Entries(const QString& folder)
{
    QStringList out;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

TEST(AppServerDemoProgram, NeverOverwritesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    // Closing flushes the bytes to disk before the child process looks at the file.
    f.close();
    const DemoRun r = RunDemo({path});
    EXPECT_EQ(1, r.ExitCode);
    EXPECT_TRUE(
        r.Error.contains(QStringLiteral("vnmruvel-demo-db: %1 already exists; it is not overwritten").arg(path)))
        << r.Error.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("keep me"), f.readAll());
    // The listing catches a file or document folder created beside demo.db before the refusal.
    EXPECT_EQ(QStringList {"demo.db"}, Entries(dir.path()));
}

TEST(AppServerDemoProgram, NeverWritesIntoAnExistingDocumentFolder)
{
    QTemporaryDir dir;
    // For demo.db the document folder is demo-docs. Here that folder exists and the database does
    // not, so the refusal must come from the folder alone, and the listing below shows that no
    // demo.db was left behind.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("demo-docs")));
    const DemoRun r = RunDemo({dir.filePath(QStringLiteral("demo.db"))});
    EXPECT_EQ(1, r.ExitCode);
    EXPECT_TRUE(r.Error.contains(QStringLiteral("already exists; it is not overwritten"))) << r.Error.toStdString();
    EXPECT_EQ(QStringList {"demo-docs"}, Entries(dir.path()));
}

TEST(AppServerDemoProgram, MissingFolderLeavesNothing)
{
    QTemporaryDir dir;
    // The parent folder "no" does not exist. The program must not create it, so the listing stays
    // empty.
    const DemoRun r = RunDemo({dir.filePath(QStringLiteral("no/demo.db"))});
    EXPECT_EQ(1, r.ExitCode);
    EXPECT_TRUE(r.Error.contains(QStringLiteral("cannot create"))) << r.Error.toStdString();
    EXPECT_EQ(QStringList(), Entries(dir.path()));
}

// The demo's database and documents hold employees' data: only their owner reads them.
TEST(AppServerDemoProgram, DatabaseAndDocumentsAreTheOwnersOnlyUnderUmask022)
{
    // The child process inherits this mask, so it has to be set before the run. Under 022 a file
    // created with the usual 0666 would end as 0644. The 0600 expected below therefore needs a
    // stricter mode than the mask gives.
    ScopedUmask mask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    const DemoRun r = RunDemo({path});
    ASSERT_EQ(0, r.ExitCode) << r.Error.toStdString();
    QStringList files;
    for (const QString& entry : Entries(dir.path())) {
        // Folders are left out because they need the execute bit to be entered and cannot share
        // the files' 0600.
        if (QFileInfo(dir.filePath(entry)).isFile()) files << entry;
    }
    EXPECT_TRUE(files.contains(QStringLiteral("demo.db")));
    // At least one file besides the database must exist, otherwise the loop below would say
    // nothing about documents.
    EXPECT_GT(files.size(), 1);
    for (const QString& entry : files)
        EXPECT_EQ(QStringLiteral("0600"), FileMode(dir.filePath(entry))) << entry.toStdString();
}

TEST(AppServerDemoProgram, WithoutPathShowsUsage)
{
    const DemoRun r = RunDemo({});
    // A call without arguments answers 2, distinct from the 1 of a refused path.
    EXPECT_EQ(2, r.ExitCode);
    EXPECT_TRUE(r.Error.contains(QStringLiteral("usage: vnmruvel-demo-db PATH"))) << r.Error.toStdString();
}

// GoogleTest builds a new fixture object for every test, so no test sees changes made by another.
class AppServerDemoContents : public ::testing::Test {
protected:
    TestDatabase Db {TestDatabase::Contents::Demo};
    QString Docs() const { return Db.Folder() + QStringLiteral("/vnmruvel-docs"); }
    // First column of the first row, or an invalid QVariant when the query finds nothing. Its text
    // is then empty, so a comparison fails without reading past the end.
    QVariant One(const QString& sql) const
    {
        const auto rows = Db.Rows(sql);
        return rows.isEmpty() ? QVariant() : rows.first().first();
    }
};

TEST_F(AppServerDemoContents, TwoCompaniesOneWithUvrParametersAndRate)
{
    EXPECT_EQ(2, Db.Count(QStringLiteral("GN_EMPRE")));
    // The left join keeps a company that has no parameters and gives it a null rate. The ordering
    // makes index 0 the lower company code, the one that must have a rate above zero.
    const auto rates = Db.Rows(QStringLiteral(
        "SELECT E.COD_EMPR, P.TAS_EMPR FROM GN_EMPRE E LEFT JOIN NM_PAUVR P ON P.COD_EMPR = E.COD_EMPR ORDER BY E.COD_EMPR"));
    ASSERT_EQ(2, rates.size());
    EXPECT_FALSE(rates[0][1].isNull());
    EXPECT_GT(rates[0][1].toDouble(), 0.0);
    EXPECT_TRUE(rates[1][1].isNull());
}

TEST_F(AppServerDemoContents, TheRunningPersonIsTheResponsibleUserWithAMailbox)
{
    // The login is looked up from the effective user, so the expectation follows whichever account
    // runs the test.
    const QString login = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    const auto users = Db.Rows(QStringLiteral("SELECT COD_USUA, COD_EMPL, USU_MBOX FROM GN_USUAR WHERE USU_WIND = ?"),
                               {login});
    ASSERT_EQ(1, users.size());
    EXPECT_FALSE(users[0][2].toString().trimmed().isEmpty());
    const double employee = users[0][1].toDouble();
    const auto tasks = Db.Rows(QStringLiteral("SELECT COD_RESP FROM WF_TAREA"));
    // Without this check an empty task table would pass the loop below unnoticed.
    ASSERT_FALSE(tasks.isEmpty());
    for (const auto& t : tasks) EXPECT_EQ(employee, t[0].toDouble());
    // Every demo case is a payment record that the user can decide.
    EXPECT_EQ(tasks.size(), Db.Count(QStringLiteral("NM_RUVEL WHERE CAS_CONT IN (SELECT CAS_CONT FROM WF_TAREA)")));
}

TEST_F(AppServerDemoContents, EmployeesHaveMailboxesAndContracts)
{
    // Count takes the text after FROM, so a condition can follow the table name. Null, empty and
    // blank mailboxes are all counted, and none may exist.
    EXPECT_EQ(0, Db.Count(QStringLiteral("BI_EMPLE WHERE BOX_MAIL IS NULL OR TRIM(BOX_MAIL) = ''")));
    EXPECT_EQ(
        0,
        Db.Count(QStringLiteral("NM_SOUVR S WHERE NOT EXISTS (SELECT 1 FROM NM_CONTR C WHERE C.COD_EMPR = S.COD_EMPR "
                                "AND C.COD_EMPL = S.COD_EMPL AND C.NRO_CONT = S.NRO_CONT)")));
    // Both companies need at least one request in state 'N'.
    for (int company : {1, 2})
        EXPECT_LT(0, Db.Count(QStringLiteral("NM_SOUVR WHERE EST_SOLI = 'N' AND COD_EMPR = %1").arg(company)))
            << company;
}

TEST_F(AppServerDemoContents, TemplatesOfTheThreeDecisionsCarryBothMarkers)
{
    for (int company : {1, 2}) {
        for (const char* type : {"AP", "IC", "RZ"}) {
            const auto rows = Db.Rows(
                QStringLiteral(
                    "SELECT ASU_NTOM, CUE_RPOM FROM GN_INFNO WHERE COD_EMPR = ? AND COD_PROG = 'VNmRuvel' AND TIP_MAIL = ?"),
                {company, QString::fromLatin1(type)});
            // Two companies by three types make six lookups. The assertion stops before rows[0] is
            // read if a template is absent or duplicated.
            ASSERT_EQ(1, rows.size()) << company << type;
            const QString body = rows[0][1].toString();
            EXPECT_TRUE(body.contains(QStringLiteral("<<nomempl>>"), Qt::CaseInsensitive)) << type;
            EXPECT_TRUE(body.contains(QStringLiteral("<<numsoli>>"), Qt::CaseInsensitive)) << type;
        }
    }
}

TEST_F(AppServerDemoContents, ProgramsWithLinkKeys)
{
    EXPECT_EQ(QStringLiteral("VBiEmple.vrlx"),
              One(QStringLiteral("SELECT RUT_PROG FROM GN_PROGR WHERE COD_PROG = 'VBiEmple'")).toString());
    EXPECT_EQ(QStringLiteral("VNmContr.vrlx"),
              One(QStringLiteral("SELECT RUT_PROG FROM GN_PROGR WHERE COD_PROG = 'VNmContr'")).toString());
}

TEST_F(AppServerDemoContents, DocumentFolderHoldsAPdfPerCase)
{
    const auto settings = Db.Rows(QStringLiteral("SELECT WES_URLU, RUT_CONT FROM GN_WEBSE ORDER BY COD_EMPR"));
    ASSERT_EQ(2, settings.size());
    for (const auto& s : settings) {
        EXPECT_TRUE(s[0].isNull());
        EXPECT_EQ(QFileInfo(Docs()).absoluteFilePath(), s[1].toString());
    }
    QStringList expected;
    for (const auto& t :
         Db.Rows(QStringLiteral("SELECT COD_EMPR, COD_EMPL, CAS_CONT FROM WF_TAREA ORDER BY CAS_CONT"))) {
        // The employee code arrives as a floating-point number and is cast, so that 79123456.0
        // becomes the path segment 79123456. With company 1 and case 815 the file is
        // inbox/1/79123456/815/VNmRuvel/Soporte_815.pdf.
        const QString folder = QStringLiteral("inbox/%1/%2/%3/VNmRuvel")
                                   .arg(t[0].toInt())
                                   .arg(qint32(t[1].toDouble()))
                                   .arg(t[2].toInt());
        const QString file = QStringLiteral("%1/Soporte_%2.pdf").arg(folder).arg(t[2].toInt());
        QFile pdf(Docs() + u'/' + file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << file.toStdString();
        expected << file;
    }
    QStringList files;
    for (const QString& e : Entries(Docs()))
        if (e.endsWith(QLatin1String(".pdf"))) files << e;
    // The paths were collected in case order, while Entries sorts by text. After sorting, equality
    // means that no case lacks its PDF and no extra PDF lies in the folder.
    expected.sort();
    EXPECT_EQ(expected, files);
}

}  // namespace
