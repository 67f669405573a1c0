/*
 * Gives each mail test a closed world of its own: a temporary drive for the settings file, a
 * seeded database, a traced connection and the data module under test. SetUp saves the environment
 * variables before changing them and builds the module last, on top of everything else. TearDown
 * takes the objects down in reverse and then puts the environment back. In between, a test writes
 * its settings, calls Notify and compares the returned string, the trace or the count of live
 * objects.
 */
#include "MailTest.h"

#include "server/VNmRuvelSchema.h"
#include "platform/appserver/TSqlAppServer.h"
#include "server/VNmRuvelServer.h"
#include "platform/runtime/Exceptions.h"
#include "platform/smtp/TIdMessage.h"
#include "platform/smtp/TIdSMTP.h"
#include "platform/smtp/TIdSSLIOHandlerSocketOpenSSL.h"
#include "platform/ui/TApplication.h"

#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace mailtest {

namespace {

// qgetenv gives an empty array both for an unset variable and for one set to nothing, so the flag
// tells them apart. Without it an unset variable would come back as set but empty.
void restore(const char* name, bool had, const QByteArray& old)
{
    if (had) qputenv(name, old);
    else qunsetenv(name);
}

}  // namespace

// A value that is no array gives an empty list, and an item that is no string becomes an empty
// string, so positions are kept.
QStringList Strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray()) list << item.toString();
    return list;
}

QStringList Lines(const QString& text)
{
    // CRLF counts as one break, and a lone CR stays in its line.
    QStringList list = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // Text ending in a line break leaves one empty piece, which is dropped: "a\r\nb\r\n" gives a
    // and b, but "a\r\n\r\n" still gives a and an empty line.
    if (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
    return list;
}

void MailTest::SetUp()
{
    ASSERT_TRUE(FFolder.isValid());
    FHadDrive = qEnvironmentVariableIsSet("VNMRUVEL_DRIVE_C");
    FOldDrive = qgetenv("VNMRUVEL_DRIVE_C");
    const QString drive = FFolder.filePath(QStringLiteral("C"));
    // WriteSettingsFile creates the file but not its folder, so the path must exist first.
    ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/VELKOR/Version")));
    qputenv("VNMRUVEL_DRIVE_C", drive.toLocal8Bit());
    // The client trusts the test authority only.
    FHadBundle = qEnvironmentVariableIsSet("SSL_CERT_FILE");
    FOldBundle = qgetenv("SSL_CERT_FILE");
    qputenv("SSL_CERT_FILE", TestCertificates::Get().TrustedCaFile().toLocal8Bit());

    FDatabase = std::make_unique<TestDb>();

    // The deciding user, with blanks around every value, and users with part of the data.
    const QString user = QStringLiteral(
        "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, USU_MBOX, PAS_MBOX) VALUES (?, ?, ?, ?)");
    Exec(user,
         {QStringLiteral("JPEREZ"), QStringLiteral("  Juana Pérez  "),
          QStringLiteral("  ") + kUser + QStringLiteral(" "), QStringLiteral(" ") + kPassword + QStringLiteral("  ")});
    Exec(user, {QStringLiteral("SINBUZON"), QStringLiteral("Sin Buzón"), QVariant(), QStringLiteral("   ")});
    Exec(user, {QStringLiteral("SOLOCLAVE"), QStringLiteral("Solo Clave"), QVariant(), kPassword});
    const QString employee = QStringLiteral(
        "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, BOX_MAIL) VALUES (?, ?, ?, ?, ?)");
    Exec(employee,
         {5, 123.0, QStringLiteral("Pérez"), QStringLiteral("Ana"), QStringLiteral(" empleado@empresa.test ")});
    Exec(employee,
         {5, 124.0, QStringLiteral("Gómez"), QStringLiteral("Luis"),
          QStringLiteral("ana@empresa.test, luis@empresa.test")});
    // The same identification in another company: never the one meant.
    Exec(employee, {6, 125.0, QStringLiteral("Otra"), QStringLiteral("Empresa"), QStringLiteral("otra@empresa.test")});
    // Number 125 has no mailbox in company 5 but has one in company 6, so a lookup that ignored
    // the company could find an address here.
    Exec(employee, {5, 125.0, QStringLiteral("Sin"), QStringLiteral("Correo"), QVariant()});

    FTrace = std::make_unique<ScopedSqlTrace>(FFolder.filePath(QStringLiteral("trace.jsonl")));
    const TLogonContext logon = FDatabase->Logon(QStringLiteral("JPEREZ"));
    FConnection = std::make_unique<SDCOMConnection>(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    FConnection->SetAppServer(std::make_shared<TSqlAppServer>(logon, VNmRuvelProviders()));
    Application->Tag = 5;
    // The constructor gets just a null owner, so connection, application server and company number
    // are put in place beforehand.
    FModule = std::make_unique<TDtmCorreos>(nullptr);
}

void MailTest::TearDown()
{
    // The members would be destroyed in this order anyway, but after TearDown. Resetting them here
    // ends them while the test's environment still holds. It also works on null pointers, as
    // googletest calls TearDown even when SetUp stopped early.
    FModule.reset();
    FConnection.reset();
    FTrace.reset();
    Application->Tag = 0;
    restore("SSL_CERT_FILE", FHadBundle, FOldBundle);
    restore("VNMRUVEL_DRIVE_C", FHadDrive, FOldDrive);
}

void MailTest::WriteSettingsFile(const QByteArray& contents) const
{
    QFile file(FFolder.filePath(QStringLiteral("C/VELKOR/Version/Textos.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(contents.size(), file.write(contents));
}

void MailTest::WriteSettings(const QStringList& lines) const
{
    // Another section first: its keys must not be taken for those of CORREO.
    WriteSettingsFile(QByteArrayLiteral("[OTROS]\r\nSERVIDOR=otro.example\r\nPORT=1\r\n\r\n[CORREO]\r\n")
                      + lines.join(QStringLiteral("\r\n")).toUtf8() + QByteArrayLiteral("\r\n"));
}

void MailTest::WriteSettingsFor(quint16 port, const QStringList& extra) const
{
    WriteSettings(QStringList {QStringLiteral("SERVIDOR=127.0.0.1"), QStringLiteral("PORT=%1").arg(port)} + extra);
}

void MailTest::RemoveSettings() const
{
    QFile::remove(FFolder.filePath(QStringLiteral("C/VELKOR/Version/Textos.ini")));
}

// A failed statement ends this helper but not its caller, which goes on with the failure recorded.
void MailTest::Exec(const QString& sql, const QVariantList& values) const
{
    const QString error = FDatabase->Exec(sql, values);
    ASSERT_EQ(QString(), error) << sql.toStdString();
}

QString MailTest::Notify(const QString& user, double employee, const QString& subject, const QString& body)
{
    try {
        FModule->EnviarCorreo(user, subject, body, short(Application->Tag), employee, QStringLiteral("C-1"));
        return QString();
    } catch (const Exception& error) {
        return error.Message();
    } catch (const std::exception& error) {
        // The prefix keeps a foreign exception from passing for a message the module raised
        // itself.
        return QStringLiteral("not a runtime error: ") + QString::fromLocal8Bit(error.what());
    }
}

// The counts are for client, message and TLS handler in that order: "0 1 0" means one message is
// still alive.
QString MailTest::LiveObjects()
{
    return QStringLiteral("%1 %2 %3")
        .arg(TIdSMTP::LiveInstances())
        .arg(TIdMessage::LiveInstances())
        .arg(TIdSSLIOHandlerSocketOpenSSL::LiveInstances());
}

}  // namespace mailtest
