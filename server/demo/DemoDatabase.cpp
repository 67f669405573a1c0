// vnmruvel-demo-db PATH: writes the demo database to the SQLite file PATH, and beside it the
// document folder of the demo cases (PATH's base name + "-docs").
// vnmruvel-demo-db postgresql://[USER@]HOST[:PORT]/DATABASE [DOCS]: writes the same rows into the
// PostgreSQL database DATABASE, which must exist and hold no table of the module yet; the
// documents go to DOCS (default: DATABASE + "-docs" in the current folder). The password comes
// from libpq's own settings (PGPASSWORD or ~/.pgpass), never from the command line.
// Never overwrites: an existing file, folder or table is an error. Everything is written in one
// transaction; on failure nothing is left behind.

#include "server/VNmRuvelSchema.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TDateTime.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace {

// Appears in the usage text, in front of error messages and as the creator of the PDF files.
const char* const kProgram = "vnmruvel-demo-db";

// The result is never empty: it becomes the key COD_USUA of the demo user, and also the local part
// of that user's mailbox.
QString LoginName()
{
    // getpwuid returns null when the user id has no account entry, which happens in containers;
    // the USER variable and then a fixed name take over.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("usuario") : user;
}

// Goes through SqlDateTimeText just as Now() does, so that fixed dates and the current time reach
// the TIMESTAMP columns in one form.
QVariant Date(int y, int m, int d)
{
    return SqlDateTimeText(TDateTime::EncodeDate(y, m, d));
}
QVariant Now()
{
    return SqlDateTimeText(TDateTime::Now());
}
// An invalid QVariant, which Qt binds as SQL NULL.
const QVariant Null;

// Inserts single rows over a borrowed connection. The connection must be open and outlive the
// writer; transactions are left to WriteDemoDatabase.
class TWriter {
public:
    explicit TWriter(QSqlDatabase& db) : Db(db) { }

    // Columns and values are paired by position. Table and column names go into the SQL text
    // itself and so must be literals of this program, while the values are bound. A failed prepare
    // or execution throws EDatabaseError, which ends WriteDemo and leads to the rollback.
    void Insert(const char* table, const QStringList& columns, const QVariantList& values)
    {
        // Checked in builds with assertions only, so a row added to the demo should be run once in
        // a debug build.
        Q_ASSERT(columns.size() == values.size());
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        QSqlQuery q(Db);
        // For NM_VARIG this gives INSERT INTO NM_VARIG (COD_EMPR, COD_VARI, NOM_VARI) VALUES (?,
        // ?, ?). The three texts are passed to one arg() call, which replaces them in a single
        // pass.
        if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(QString::fromLatin1(table), columns.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", ")))))
            throw EDatabaseError(q.lastError().databaseText());
        for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values.at(i));
        if (!q.exec()) throw EDatabaseError(q.lastError().databaseText());
    }

private:
    QSqlDatabase& Db;
};

// Draws the initials in white on a blue 240 by 80 picture and returns it as PNG bytes for the
// BMP_REPO column. Drawing text needs the QGuiApplication that main creates.
QByteArray LogoPng(const QString& initials)
{
    QImage img(240, 80, QImage::Format_RGB32);
    img.fill(QColor(0x1f, 0x4e, 0x79));
    {
        // The inner block ends the painter before the image is saved; an image should not be read
        // while a painter is still active on it.
        QPainter p(&img);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("Liberation Sans"), 28, QFont::Bold);
        p.setFont(f);
        p.drawText(img.rect(), Qt::AlignCenter, initials);
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// One demo request with its employee and contract. WriteDemo derives the employee, contract,
// request and payment rows from it, and the task, log row and document as well if there is a case.
struct TDemoCase {
    int Company;
    // A double because COD_EMPL is DOUBLE PRECISION in the tables; the values are whole numbers.
    double Employee;
    QString Surname, Name, Contract;
    int Request;
    // Zero means that the request has no workflow case: no task, log row or document is written,
    // and CAS_CONT of its payment is NULL.
    int Case;
};

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes one PDF below the document folder. Company 1, employee 79123456 and case 815 give
// inbox/1/79123456/815/VNmRuvel/Soporte_815.pdf. Failures to create or write it throw EInOutError.
void WriteCaseDocument(const QString& docs, const TDemoCase& c, const QString& companyName)
{
    // The employee is cast to an integer because a double this large would be formatted with an
    // exponent. The cast limits demo identifications to 2147483647; the largest one used is
    // 1033444555.
    const QString folder
        = QStringLiteral("%1/inbox/%2/%3/%4/VNmRuvel").arg(docs).arg(c.Company).arg(qint32(c.Employee)).arg(c.Case);
    if (!QDir().mkpath(folder)) throw EInOutError(QStringLiteral("Cannot create folder %1").arg(folder));
    const QString file = QStringLiteral("%1/Soporte_%2.pdf").arg(folder).arg(c.Case);
    // The demo's documents and database are created readable by their owner only, as real ones must be.
    QFile output(file);
    // NewOnly makes the call fail if the file exists, and the permissions apply from the moment it
    // is created. The PDF writer then gets the open device instead of a file name, so it does not
    // create the file itself.
    if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(file, output.errorString()));
    QPdfWriter pdf(&output);
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    pdf.setTitle(QStringLiteral("Soporte caso %1").arg(c.Case));
    pdf.setCreator(QString::fromLatin1(kProgram));
    QPainter p;
    if (!p.begin(&pdf)) throw EInOutError(QStringLiteral("Cannot write %1").arg(file));
    // Painter coordinates are device dots, so dpi dots are one inch and the layout does not depend
    // on the resolution.
    const int dpi = pdf.resolution();
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 16, QFont::Bold));
    p.drawText(dpi, dpi, QStringLiteral("Solicitud de subsidio UVR"));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 11));
    const QStringList lines = {
        QStringLiteral("Empresa: %1").arg(companyName),
        QStringLiteral("Empleado: %1 %2 (%3)").arg(c.Surname, c.Name).arg(qint64(c.Employee)),
        QStringLiteral("Contrato: %1").arg(c.Contract),
        QStringLiteral("Solicitud: %1").arg(c.Request),
        QStringLiteral("Caso: %1").arg(c.Case),
        QStringLiteral("Documento de demostración."),
    };
    // The details start one and a half inches down and advance by a third of an inch. At 1200 dots
    // per inch the first two lines are at 1800 and 2200.
    int y = dpi + dpi / 2;
    for (const QString& line : lines) {
        p.drawText(dpi, y, line);
        y += dpi / 3;
    }
    // Ended explicitly so that a failure can be reported; the painter's destructor would drop the
    // result. This also finishes the document while the writer and its file still exist.
    if (!p.end()) throw EInOutError(QStringLiteral("Cannot write %1").arg(file));
}

// Creates the tables and fills them, throwing on the first failure. It expects an open connection
// with a transaction already started, and neither commits nor cleans up: WriteDemoDatabase handles
// the transaction, and its callers remove the documents.
void WriteDemo(QSqlDatabase& db, const QString& docs)
{
    CreateSchema(db);
    TWriter w(db);
    const QString login = LoginName();
    // This path is stored in RUT_CONT of GN_WEBSE, where a relative one would depend on the
    // current folder of whichever program reads it.
    const QString docsPath = QFileInfo(docs).absoluteFilePath();

    const QString company1 = QStringLiteral("Compañía Demostración Uno S.A.");
    const QString company2 = QStringLiteral("Compañía Demostración Dos Ltda.");
    // Each column list is shared by the inserts for its table; the values of every row must follow
    // the same order.
    const QStringList empre = {"COD_EMPR", "INI_EMPR", "NOM_EMPR", "NIT_EMPR", "BMP_REPO", "PAI_EMPR"};
    w.Insert("GN_EMPRE", empre, {1, "DEMOUNO", company1, 900123456.0, LogoPng(QStringLiteral("DEMO UNO")), "COL"});
    w.Insert("GN_EMPRE", empre, {2, "DEMODOS", company2, 800987654.0, Null, "COL"});

    // Company 1 has UVR parameters and a company rate; company 2 has none.
    w.Insert("NM_PAUVR", {"COD_EMPR", "TAS_EMPR", "COD_CONC", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
             {1, 4.5, 310, "DEMO", Now(), "A"});
    w.Insert("NM_VARIG", {"COD_EMPR", "COD_VARI", "NOM_VARI"},
             {1, "NOM_MAIL", QStringLiteral("Nómina Demostración Uno")});

    const QStringList webse = {"COD_EMPR", "WES_URLU", "RUT_CONT"};
    w.Insert("GN_WEBSE", webse, {1, Null, docsPath});
    w.Insert("GN_WEBSE", webse, {2, Null, docsPath});

    // The person running this is the demo user and the responsible of every demo case. No
    // mailbox password is stored: the user enters the mailbox data of their own test server.
    const double responsible = 1001;
    const QStringList usuar = {"COD_USUA", "NOM_USUA", "USU_MBOX", "PAS_MBOX", "COD_EMPL", "USU_WIND", "TIP_USUA"};
    // The number 1001 links this user to an employee: it is COD_EMPL here, in BI_EMPLE and in
    // NM_CONTR, and COD_RESP in each demo task. Changing it in one place only would separate the
    // user from the cases.
    w.Insert("GN_USUAR", usuar,
             {login, QStringLiteral("Usuario de demostración"), login + QStringLiteral("@example.org"), Null,
              responsible, login, "A"});
    // Skipped when the person running the program already has this login. The comparison ignores
    // case because the user provider looks codes up through UPPER, and two codes differing only in
    // case would both match.
    if (login.compare(QLatin1String("SUPERVI"), Qt::CaseInsensitive) != 0)
        w.Insert("GN_USUAR", usuar,
                 {"SUPERVI", QStringLiteral("Supervisor de demostración"), "supervisor@example.org", Null, 1002.0,
                  "supervisor", "U"});

    const QStringList emple = {"COD_EMPR", "COD_EMPL", "APE_EMPL", "NOM_EMPL", "COD_INTE", "BOX_MAIL"};
    const QStringList contr = {"COD_EMPR", "COD_EMPL", "NRO_CONT", "COD_CCOS", "FEC_INGR"};
    w.Insert("BI_EMPLE", emple,
             {1, responsible, QStringLiteral("GÓMEZ PARRA"), "LAURA", "E1001", login + QStringLiteral("@example.org")});
    w.Insert("BI_EMPLE", emple, {1, 1002.0, "SUPERVISOR", "DEMO", "E1002", "supervisor@example.org"});
    w.Insert("NM_CONTR", contr, {1, responsible, "C-1001", 10, Date(2015, 3, 1)});

    // Request numbers start again at 1 for company 2, since the key of NM_SOUVR includes the
    // company. Case numbers must differ across companies, because the key of WF_TAREA is CAS_CONT
    // alone.
    const std::vector<TDemoCase> cases = {
        {1, 79123456, QStringLiteral("RODRÍGUEZ PÉREZ"), QStringLiteral("CARLOS ANDRÉS"), "C-0101", 1, 815},
        {1, 52345678, QStringLiteral("MARTÍNEZ LÓPEZ"), QStringLiteral("ANA MARÍA"), "C-0102", 2, 816},
        {1, 80456789, QStringLiteral("GARCÍA RUIZ"), QStringLiteral("JORGE"), "C-0103", 3, 817},
        {2, 1033444555, QStringLiteral("TORRES DÍAZ"), QStringLiteral("SOFÍA"), "C-0201", 1, 901},
        {2, 91222333, QStringLiteral("CASTRO MEJÍA"), QStringLiteral("LUIS"), "C-0202", 2, 0},
    };
    // Runs parallel to cases, as credits does: a case added above needs an entry at the same
    // position in both. The third entry holds two addresses separated by a comma.
    const QStringList mailboxes = {"carlos.rodriguez@example.org", "ana.martinez@example.org",
                                   "jorge.garcia@example.org, nomina.uno@example.org", "sofia.torres@example.org",
                                   "luis.castro@example.org"};
    const double credits[] = {85000000, 120000000, 64500000, 95000000, 70000000};
    const QStringList souvr = {"COD_EMPR", "RMT_SOUV", "COD_EMPL", "NRO_CONT", "FEC_SOLI",
                               "MON_CRED", "EST_SOLI", "ACT_USUA", "ACT_HORA", "ACT_ESTA"};
    // Writes employee, contract and open request of each case. The index also varies codes and
    // dates: i = 2 gives the code E203, a contract from 1 March 2018 and a request of 12 January
    // 2024. The month is 1 + i, so the list can hold at most twelve cases.
    for (size_t i = 0; i < cases.size(); ++i) {
        const TDemoCase& c = cases[i];
        w.Insert("BI_EMPLE", emple,
                 {c.Company, c.Employee, c.Surname, c.Name, QStringLiteral("E%1").arg(201 + int(i)),
                  mailboxes[qsizetype(i)]});
        w.Insert("NM_CONTR", contr, {c.Company, c.Employee, c.Contract, c.Company * 10, Date(2018, 1 + int(i), 1)});
        // State 'N': the requests that the lookup of the payment screen lists.
        w.Insert("NM_SOUVR", souvr,
                 {c.Company, c.Request, c.Employee, c.Contract, Date(2024, 1, 10 + int(i)), credits[i], "N", "DEMO",
                  Now(), "A"});
    }
    // A request in another state, which the lookup does not list.
    w.Insert("NM_SOUVR", souvr, {1, 4, 79123456.0, "C-0101", Date(2023, 6, 1), 30000000.0, "A", "DEMO", Now(), "A"});

    const QStringList tarea = {"COD_EMPR", "CAS_CONT", "COD_FLUJ", "COD_PROC", "COD_RESP",
                               "COD_EMPL", "NRO_CONT", "COD_PROG", "FEC_REGI"};
    const QStringList logfi = {"COD_EMPR", "COD_EMPL", "RMT_REGI", "COD_PROG", "LOG_IDFL", "LOG_USCO"};
    const QStringList ruvel = {"ACT_USUA", "ACT_HORA", "ACT_ESTA", "COD_EMPR", "COD_EMPL", "NRO_CONT",
                               "RMT_SOUV", "MES_PAGO", "ANO_PAGO", "VAL_CUOT", "VAL_SUBS", "TAS_PORC",
                               "TAS_EMPR", "FEC_PAGO", "RMT_RUVE", "CAS_CONT", "FEC_SOLI", "EST_SOLI",
                               "INT_PAGA", "INT_ETVD", "SAL_NUEV", "SAL_ANTE"};
    // Next payment number per company, indexed by the company number, so element 0 stays unused
    // and a company 3 would need a longer array. Company 1 gets 0, 1 and 2, company 2 gets 0 and
    // 1, which satisfies the unique index on company and RMT_RUVE.
    int number[3] = {0, 0, 0};
    // Second pass: one payment for January 2024 per request, preceded by the task, log row and
    // document if the request has a case.
    for (size_t i = 0; i < cases.size(); ++i) {
        const TDemoCase& c = cases[i];
        const QVariant caseNo = c.Case ? QVariant(c.Case) : Null;
        if (c.Case) {
            w.Insert("WF_TAREA", tarea,
                     {c.Company, c.Case, 3, 1, responsible, c.Employee, c.Contract, "VNmRuvel", Date(2024, 1, 15)});
            // RMT_REGI carries the case number. The filing text pads it to six digits, so case 815
            // becomes RAD-2024-000815. Only the second case, 816, gets S in LOG_USCO.
            w.Insert("GN_LOGFI", logfi,
                     {c.Company, c.Employee, c.Case, "VNmRuvel",
                      QStringLiteral("RAD-2024-%1").arg(c.Case, 6, 10, QChar(u'0')), i == 1 ? "S" : "N"});
            // The PDF lies outside the database, so a rollback does not remove it; on failure the
            // callers of WriteDemoDatabase delete the whole document folder.
            WriteCaseDocument(docs, c, c.Company == 1 ? company1 : company2);
        }
        // The credit amount serves as the balance before the payment. For the first case SAL_ANTE
        // is 85000000 and SAL_NUEV is 85000000 - 950000 = 84050000.
        const double balance = credits[i];
        // Repeats the rate of the NM_PAUVR row of company 1; company 2 has no such row, so its
        // payments carry NULL.
        const QVariant rate = c.Company == 1 ? QVariant(4.5) : Null;
        w.Insert("NM_RUVEL", ruvel,
                 {"DEMO",
                  Now(),
                  "A",
                  c.Company,
                  c.Employee,
                  c.Contract,
                  c.Request,
                  1,
                  2024,
                  950000.0,
                  180000.0,
                  12.5,
                  rate,
                  Date(2024, 1, 31),
                  number[c.Company]++,
                  caseNo,
                  Date(2024, 1, 10 + int(i)),
                  "P",
                  800000.0,
                  288000.0,
                  balance - 950000.0,
                  balance});
    }

    // One mail text per company and TIP_MAIL, which together with the program form the key: AP for
    // approved, IC for inactivated and RZ for rejected. The placeholders differ in letter case
    // between the texts, and RZ uses nomempl twice, so code that fills them has to ignore case and
    // replace every occurrence.
    const QStringList infno = {"COD_EMPR", "COD_PROG", "TIP_MAIL", "ASU_NTOM", "CUE_RPOM", "COR_EMPL"};
    for (int company : {1, 2}) {
        w.Insert("GN_INFNO", infno,
                 {company, "VNmRuvel", "AP", QStringLiteral("Subsidio UVR aprobado"),
                  QStringLiteral("Señor(a) <<nomempl>>:\r\n\r\nSu solicitud de subsidio UVR del caso <<numsoli>> ha "
                                 "sido aprobada.\r\n\r\nCordialmente,\r\nGestión Humana"),
                  "S"});
        w.Insert("GN_INFNO", infno,
                 {company, "VNmRuvel", "IC", QStringLiteral("Subsidio UVR inactivado"),
                  QStringLiteral("Señor(a) <<NomEmpl>>:\r\n\r\nSu solicitud de subsidio UVR del caso <<NUMSOLI>> ha "
                                 "sido inactivada.\r\n\r\nCordialmente,\r\nGestión Humana"),
                  "S"});
        w.Insert("GN_INFNO", infno,
                 {company, "VNmRuvel", "RZ", QStringLiteral("Subsidio UVR rechazado"),
                  QStringLiteral("Señor(a) <<nomempl>>:\r\n\r\nSu solicitud de subsidio UVR del caso <<numsoli>> no "
                                 "ha sido aprobada.\r\n\r\n<<nomempl>>, puede presentar una nueva solicitud.\r\n\r\n"
                                 "Cordialmente,\r\nGestión Humana"),
                  "S"});
    }

    // Sample rows for the statement of VNmRuvelProgramPaths, which finds RUT_PROG by COD_PROG.
    const QStringList progr = {"COD_PROG", "NOM_PROG", "RUT_PROG"};
    w.Insert("GN_PROGR", progr, {"VBiEmple", QStringLiteral("Maestro de empleados"), "VBiEmple.vrlx"});
    w.Insert("GN_PROGR", progr, {"VNmContr", QStringLiteral("Contratos laborales"), "VNmContr.vrlx"});
}

// Returns the exit code 1, so that callers can print and leave with a single return statement.
// Wrong usage exits with 2 instead.
int Fail(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, qPrintable(message));
    return 1;
}

// Writes the demo rows through `db` (open) in one transaction; the error text, empty on success.
QString WriteDemoDatabase(QSqlDatabase& db, const QString& docs)
{
    QString error;
    // Nothing has been written when the transaction cannot start, so this path returns without a
    // rollback.
    if (!db.transaction()) return db.lastError().databaseText();
    try {
        WriteDemo(db, docs);
        if (!db.commit()) error = db.lastError().databaseText();
    } catch (const Exception& e) {
        error = e.Message();
    }
    // Covers a failed commit as well as an exception from WriteDemo. SQLite and PostgreSQL both
    // create tables inside the transaction, so the rollback takes back the tables along with the
    // rows.
    if (!error.isEmpty()) db.rollback();
    return error;
}

// Checks both targets, claims the file, creates the folder and only then writes. That order
// matters for the cleanup: whatever is deleted after a failure was created by this run.
int WriteSqlite(const QString& argument)
{
    const QString path = QFileInfo(argument).absoluteFilePath();
    const QFileInfo info(path);
    // Only the last suffix is dropped: demo.v2.db gets the folder demo.v2-docs beside it.
    const QString docs = info.dir().filePath(info.completeBaseName() + QStringLiteral("-docs"));
    if (QFileInfo::exists(path)) return Fail(QStringLiteral("%1 already exists; it is not overwritten").arg(path));
    if (QFileInfo::exists(docs)) return Fail(QStringLiteral("%1 already exists; it is not overwritten").arg(docs));

    // Claim the file first (O_EXCL), so that nothing written meanwhile is overwritten.
    {
        QFile f(path);
        // Leaves an empty file, which SQLite accepts as a new database; opening it later keeps the
        // permissions set here.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            return Fail(QStringLiteral("cannot create %1: %2").arg(path, f.errorString()));
    }
    // mkdir fails if the folder has appeared since the check above, and the claimed file is then
    // removed again.
    if (!QDir().mkdir(docs)) {
        QFile::remove(path);
        return Fail(QStringLiteral("cannot create folder %1").arg(docs));
    }

    QString error;
    {
        // The handle lives in its own block because removeDatabase below requires that no
        // QSqlDatabase or query of the connection still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(path);
        error = db.open() ? WriteDemoDatabase(db, docs) : db.lastError().databaseText();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    if (!error.isEmpty()) {
        QFile::remove(path);
        QDir(docs).removeRecursively();
        return Fail(QStringLiteral("cannot write the demo database %1: %2").arg(path, error));
    }
    std::printf("Demo database written to %s (documents in %s)\n", qPrintable(path), qPrintable(docs));
    return 0;
}

// Checks the address and the document folder before connecting, then the tables, and creates the
// folder last. A refused run therefore leaves both the database and the disk as they were.
int WritePostgres(const QString& argument, const QString& docsArgument)
{
    const QUrl url(argument, QUrl::StrictMode);
    // The path starts with a slash, so /demo becomes demo. A further slash means that the address
    // names more than a database, and it is refused below.
    const QString database = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || database.isEmpty() || database.contains(u'/'))
        return Fail(QStringLiteral("%1 is not postgresql://[USER@]HOST[:PORT]/DATABASE").arg(argument));
    // Command lines can show up in process lists and in the shell's history.
    if (!url.password().isEmpty())
        return Fail(QStringLiteral("give the password in PGPASSWORD or ~/.pgpass, not in the command line"));
    const QString docs = QFileInfo(docsArgument.isEmpty() ? database + QStringLiteral("-docs") : docsArgument)
                             .absoluteFilePath();
    if (QFileInfo::exists(docs)) return Fail(QStringLiteral("%1 already exists; it is not overwritten").arg(docs));

    QString error;
    // Names the target in messages by database, host and port only. port() is -1 when the address
    // gives none, and the driver then uses its default.
    const QString where = QStringLiteral("%1 on %2")
                              .arg(database,
                                   url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port())
                                                  : url.host());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("demo"));
        db.setHostName(url.host());
        if (url.port() > 0) db.setPort(url.port());
        db.setDatabaseName(database);
        db.setUserName(url.userName());
        const bool local = url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost")
            || url.host() == QLatin1String("::1");
        // On the same machine, prefer falls back to a plain connection if the server offers no
        // TLS. For any other host, require makes the connection fail in that case.
        db.setConnectOptions(local ? QStringLiteral("sslmode=prefer") : QStringLiteral("sslmode=require"));
        if (!db.open()) {
            // Driver messages can span several lines; simplified() joins them into one.
            error = db.lastError().databaseText().simplified();
        } else {
            // Only tables of the module's catalog stop the run; other tables in the database may
            // stay. FindSchemaTable ignores letter case, so names reported in lower case are
            // recognized.
            for (const QString& t : db.tables())
                if (FindSchemaTable(t)) {
                    error = QStringLiteral("the database already holds table %1; it is not overwritten")
                                .arg(t.toUpper());
                    break;
                }
            // Created only once the tables have been checked. mkdir accepts no existing folder, so
            // the recursive removal below affects only what this run wrote.
            if (error.isEmpty() && !QDir().mkdir(docs)) error = QStringLiteral("cannot create folder %1").arg(docs);
            else if (error.isEmpty()) {
                error = WriteDemoDatabase(db, docs);
                if (!error.isEmpty()) QDir(docs).removeRecursively();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    if (!error.isEmpty()) return Fail(QStringLiteral("cannot write the demo database %1: %2").arg(where, error));
    std::printf("Demo database written to %s (documents in %s)\n", qPrintable(where), qPrintable(docs));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString target = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Only this exact prefix selects PostgreSQL; any other argument is taken as the path of an
    // SQLite file.
    const bool postgres = target.startsWith(QLatin1String("postgresql://"));
    // PostgreSQL allows one more argument, the document folder.
    if (target.isEmpty() || argc > (postgres ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s PATH\n       %s postgresql://[USER@]HOST[:PORT]/DATABASE [DOCS]\n", kProgram,
                     kProgram);
        return 2;
    }
    // Pictures and PDF need fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    // The object must stay alive while the logo and the PDF files are drawn.
    QGuiApplication app(argc, argv);
    return postgres ? WritePostgres(target, argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString())
                    : WriteSqlite(target);
}
