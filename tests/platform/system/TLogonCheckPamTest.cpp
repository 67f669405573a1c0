// The local-machine logon through PAM, with libpam_wrapper and pam_matrix standing for the
// machine's accounts: no real account is touched.

#include "support/PamWrapperSkip.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

const QString kPassword = QStringLiteral("Clave-ñ 1");

class TLogonCheckPamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VNM_SKIP_UNDER_SANITIZERS_FOR_PAM_WRAPPER();
        ASSERT_TRUE(FFolder.isValid());
        const QString passdb = FFolder.filePath(QStringLiteral("passdb"));
        // bob may log on to another service only, so the account step of our service refuses him.
        WriteFile(passdb, QStringLiteral("alice:%1:vnmruvel\nbob:%1:otro\n").arg(kPassword).toUtf8());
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

    // What the probe printed for the account and password.
    QString Probe(const QString& account, const QString& password)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VNM_PAM_WRAPPER_LIBRARY));
        environment.insert(QStringLiteral("PAM_WRAPPER"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PAM_WRAPPER_SERVICE_DIR"), FFolder.filePath(QStringLiteral("services")));
        environment.remove(QStringLiteral("PAM_MATRIX_PASSWD"));
        // Drive C: without CNmRuvel.ini: the logon domain is "." by default.
        environment.insert(QStringLiteral("VNMRUVEL_DRIVE_C"), FFolder.filePath(QStringLiteral("C")));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(VNM_PAM_PROBE), {account});
        if (!probe.waitForStarted(10000)) return QStringLiteral("not started: ") + probe.errorString();
        probe.write(password.toUtf8());
        probe.closeWriteChannel();
        if (!probe.waitForFinished(60000)) return QStringLiteral("did not finish");
        if (probe.exitCode() != 0) return QStringLiteral("exit %1: %2").arg(probe.exitCode()).arg(QString::fromUtf8(probe.readAllStandardError()));
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir FFolder;
};

struct PamRow {
    const char* name;
    const char* account;
    QString password;
    const char* outcome;
    friend void PrintTo(const PamRow& row, std::ostream* os) { *os << row.name; }
};

class TLogonCheckPam : public TLogonCheckPamTest, public ::testing::WithParamInterface<PamRow> {};

TEST_P(TLogonCheckPam, ChecksThePasswordThroughTheModulesService)
{
    const PamRow& row = GetParam();
    EXPECT_EQ(QString::fromUtf8(row.outcome), Probe(QString::fromUtf8(row.account), row.password));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TLogonCheckPam,
    ::testing::Values(
        PamRow{"RightPassword", "alice", kPassword, "OK"},
        PamRow{"WrongPassword", "alice", QStringLiteral("clave-ñ 1"), "ERROR: Authentication failure"},
        PamRow{"UnknownAccount", "carol", kPassword, "ERROR: Authentication failure"},
        PamRow{"BlankAccount", "", kPassword, "ERROR: Authentication failure"},
        PamRow{"EmptyPassword", "alice", QString(), "ERROR: Authentication failure"},
        PamRow{"AccountBarredFromTheService", "bob", kPassword, "ERROR: Permission denied"}),
    [](const ::testing::TestParamInfo<PamRow>& info) { return std::string(info.param.name); });

}  // namespace
