// The credential dialog against the accounts of this machine (logon domain "."), through PAM with
// libpam_wrapper and pam_matrix standing for the machine's accounts: no real account is touched.

#include "QtPrinters.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kPassword = QStringLiteral("Clave-ñ 1");

QString LogonMessage(const QString& systemText)
{
    return QStringLiteral("Error de inicio de Sesión \r\n") + systemText + QStringLiteral("\rPor favor verifique...");
}

// What the user saw, as the probe tells it.
struct Seen {
    int Result = 0;
    QStringList Boxes;
    bool Kept = false;
    QString Failure;  // the probe did not run to its end
};

class FrmUsuarioPamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        const QString passdb = FFolder.filePath(QStringLiteral("passdb"));
        WriteFile(passdb, QStringLiteral("alice:%1:vnmruvel\n").arg(kPassword).toUtf8());
        const QString services = FFolder.filePath(QStringLiteral("services"));
        ASSERT_TRUE(QDir().mkpath(services));
        const QString module = QStringLiteral(VNM_PAM_WRAPPER_MODULE_DIR "/pam_matrix.so");
        WriteFile(services + QStringLiteral("/vnmruvel"),
                  QStringLiteral("auth required %1 passdb=%2\naccount required %1 passdb=%2\n").arg(module, passdb).toUtf8());
    }

    static void WriteFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(content.size(), file.write(content));
    }

    Seen Probe(const QString& account, const QString& password)
    {
        Seen seen;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VNM_PAM_WRAPPER_LIBRARY));
        environment.insert(QStringLiteral("PAM_WRAPPER"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PAM_WRAPPER_SERVICE_DIR"), FFolder.filePath(QStringLiteral("services")));
        environment.remove(QStringLiteral("PAM_MATRIX_PASSWD"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        PeerMessagesInC(environment);  // PAM's texts untranslated, as the table writes them
        // Drive C: without CNmRuvel.ini: the logon domain is "." by default.
        environment.insert(QStringLiteral("VNMRUVEL_DRIVE_C"), FFolder.filePath(QStringLiteral("C")));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(VNM_DIALOG_PAM_PROBE), {account});
        if (!probe.waitForStarted(10000)) {
            seen.Failure = QStringLiteral("not started: ") + probe.errorString();
            return seen;
        }
        probe.write(password.toUtf8());
        probe.closeWriteChannel();
        if (!probe.waitForFinished(60000)) {
            probe.kill();
            probe.waitForFinished();
            seen.Failure = QStringLiteral("did not finish");
            return seen;
        }
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            seen.Failure = QStringLiteral("exit %1: %2").arg(probe.exitCode()).arg(QString::fromUtf8(probe.readAllStandardError()));
            return seen;
        }
        const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString value = line.section(QLatin1Char(' '), 1);
            if (line.startsWith(QLatin1String("result "))) seen.Result = value.toInt();
            else if (line.startsWith(QLatin1String("box "))) seen.Boxes << QUrl::fromPercentEncoding(value.toLatin1());
            else if (line.startsWith(QLatin1String("kept "))) seen.Kept = value == QLatin1String("1");
        }
        return seen;
    }

    QTemporaryDir FFolder;
};

struct PamRow {
    const char* name;
    const char* account;
    QString password;
    int result;
    const char* systemText;  // empty: no message
    friend void PrintTo(const PamRow& row, std::ostream* os) { *os << row.name; }
};

class FrmUsuarioPam : public FrmUsuarioPamTest, public ::testing::WithParamInterface<PamRow> {};

TEST_P(FrmUsuarioPam, EnterChecksThePasswordWithTheMachinesAccounts)
{
    const PamRow& row = GetParam();
    const Seen seen = Probe(QString::fromUtf8(row.account), row.password);
    ASSERT_EQ(QString(), seen.Failure);
    EXPECT_EQ(row.result, seen.Result);
    const QString systemText = QString::fromUtf8(row.systemText);
    EXPECT_EQ(systemText.isEmpty() ? QStringList() : QStringList{LogonMessage(systemText)}, seen.Boxes);
    // A refusal leaves both fields as they were, until "Cancelar".
    EXPECT_EQ(!systemText.isEmpty(), seen.Kept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrmUsuarioPam,
    ::testing::Values(PamRow{"RightPassword", "alice", kPassword, 1, ""},
                      PamRow{"WrongPassword", "alice", QStringLiteral("clave-ñ 1"), 2, "Authentication failure"}),
    [](const ::testing::TestParamInfo<PamRow>& info) { return std::string(info.param.name); });

}  // namespace
