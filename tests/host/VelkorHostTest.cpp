// The host program's classes against the built CNmRuvel.vrlx, in one process with the host's own
// Qt application object: logon texts, embedding, resizes passed on, unload on close.

#include "apps/host/HostWindow.h"
#include "apps/host/LogonDialog.h"
#include "apps/host/ModuleLibrary.h"

#include "HostDatabase.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the logon window, the module library and the main window directly, without the host's
// main function. The logon tests fill the fields, press the button where a check is given, and
// read the result with TakeLogon. The embedding test opens the real module, loads it into a
// HostWindow and follows its widget until the close. All tests share one QApplication, which keeps
// a reference to gArgc, so these variables must live as long as it does.
int gArgc = 1;
char gArg0[] = "velkor-host";
char* gArgv[] = {gArg0, nullptr};

class HostProgram : public ::testing::Test {
protected:
    // Widgets need a QApplication and a process may hold only one, so it is made once and left in
    // place for the later tests.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) new QApplication(gArgc, gArgv);
    }
    // Handling one event can post others, such as a resize after a layout request, so several
    // rounds are run before sizes are compared.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

TEST_F(HostProgram, TheLogonWindowHandsOverItsTextsAndForgetsThePassword)
{
    LogonDialog dialog(QString(), QStringLiteral("1"), QStringLiteral("/datos/vnmruvel.db"));
    EXPECT_FALSE(dialog.AcceptButton()->isEnabled());  // no user yet
    // The blanks around the name are there to be trimmed: TakeLogon has to return "ana".
    dialog.UserEdit()->setText(QStringLiteral(" ana "));
    EXPECT_TRUE(dialog.AcceptButton()->isEnabled());
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    dialog.PasswordEdit()->setText(QStringLiteral("clave"));

    const LogonData logon = dialog.TakeLogon();
    EXPECT_EQ(logon.user, QStringLiteral("ana"));
    EXPECT_EQ(logon.password, QStringLiteral("clave"));
    EXPECT_EQ(logon.company, QStringLiteral("1"));
    EXPECT_EQ(logon.database, QStringLiteral("/datos/vnmruvel.db"));
    EXPECT_EQ(logon.server, QString());  // no server: the SQLite file
    // Taking the logon empties the field, so the password has to be read from the returned data.
    EXPECT_EQ(dialog.PasswordEdit()->text(), QString());
}

TEST_F(HostProgram, TheLogonWindowTakesAServerDatabaseUserAndPassword)
{
    // The fourth argument is the check, left empty here; the last one fills the server field.
    LogonDialog dialog(QStringLiteral("ana"), QStringLiteral("1"), QStringLiteral("vnmruvel"), {}, nullptr,
                       QStringLiteral("db.oficina.example:5433"));
    EXPECT_EQ(dialog.ServerEdit()->text(), QStringLiteral("db.oficina.example:5433"));
    dialog.ServerEdit()->setText(QStringLiteral(" 127.0.0.1:5432 "));
    dialog.PasswordEdit()->setText(QStringLiteral("clave"));
    const LogonData logon = dialog.TakeLogon();
    EXPECT_EQ(logon.server, QStringLiteral("127.0.0.1:5432"));
    EXPECT_EQ(logon.database, QStringLiteral("vnmruvel"));
    EXPECT_EQ(logon.user, QStringLiteral("ana"));
    EXPECT_EQ(logon.password, QStringLiteral("clave"));
    EXPECT_EQ(dialog.PasswordEdit()->text(), QString());
}

// Aceptar runs the check: a refusal stays in the window, which stays open with the password
// emptied; an acceptance hands over the logon as the check rewrote it.
TEST_F(HostProgram, TheLogonWindowLetsTheCheckDecide)
{
    // The check captures these by reference, so the test can turn a refusal into an acceptance
    // between two clicks on the same window.
    QStringList checked;
    bool refuse = true;
    LogonDialog dialog(QStringLiteral("ana"), QStringLiteral("01"), QStringLiteral("/datos/vnmruvel.db"),
                       [&](LogonData& logon) {
                           // Noted before the rewriting below, so the list shows what the window
                           // handed to the check.
                           checked << logon.user + u'/' + logon.password + u'/' + logon.company;
                           // A text returned by the check is the refusal to show; an empty one
                           // accepts the logon.
                           if (refuse) return QStringLiteral("Usuario o contraseña incorrectos.");
                           logon.user = QStringLiteral("ANA");
                           logon.company = QStringLiteral("1");
                           return QString();
                       });
    EXPECT_TRUE(dialog.NoteLabel()->text().contains(QLatin1String("scripts/run")));
    dialog.PasswordEdit()->setText(QStringLiteral("mala"));
    dialog.AcceptButton()->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.MessageLabel()->text(), QStringLiteral("Usuario o contraseña incorrectos."));
    EXPECT_EQ(dialog.PasswordEdit()->text(), QString());

    refuse = false;
    dialog.PasswordEdit()->setText(QStringLiteral("buena"));
    dialog.AcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The refusal of the first try must not stay on show after the accepted one.
    EXPECT_EQ(dialog.MessageLabel()->text(), QString());
    EXPECT_EQ(dialog.PasswordEdit()->text(), QString());
    const LogonData logon = dialog.TakeLogon();
    EXPECT_EQ(logon.user, QStringLiteral("ANA"));
    // The field is already empty at this point, so the window has to keep the accepted password
    // apart from it until it is taken.
    EXPECT_EQ(logon.password, QStringLiteral("buena"));
    EXPECT_EQ(logon.company, QStringLiteral("1"));
    // The company is still "01" in both entries, although the second call went on to change it to
    // "1".
    EXPECT_EQ(checked, (QStringList {"ana/mala/01", "ana/buena/01"}));
}

TEST_F(HostProgram, EmbedsTheModulesWindowPassesResizesOnAndUnloadsOnClose)
{
    // Declared before the window that is built on it, so it is destroyed after that window.
    ModuleLibrary module;
    QString error;
    ASSERT_TRUE(module.Open(QStringLiteral(VNM_MODULE_PATH), &error)) << error.toStdString();
    EXPECT_EQ(module.ServerNameNet(), QStringLiteral("VNmRuvelBD.VNmRuvel"));
    EXPECT_EQ(module.ServerGuidNet(), QStringLiteral("{8E6D5C5E-5103-45B2-AB9A-A3831E1E16DD}"));

    HostWindow window(module);
    LogonData logon;
    // A load needs a real database, because creating the main window reaches it. The server stays
    // unset, which selects the SQLite file.
    logon.database = HostDatabasePath();
    logon.user = QStringLiteral("ana");
    logon.password = QStringLiteral("clave");
    logon.versionDate = QStringLiteral("1.0;01/02/2024");
    ASSERT_TRUE(window.LoadModule(logon, &error)) << error.toStdString();
    EXPECT_TRUE(module.IsLoaded());

    // A QPointer turns null when its widget is deleted, which lets the last check see the release
    // without touching a dangling pointer.
    QPointer<QWidget> embedded = window.EmbeddedWidget();
    ASSERT_FALSE(embedded.isNull());
    EXPECT_EQ(embedded->parentWidget(), window.ModuleArea());
    EXPECT_TRUE(embedded->inherits("TForm"));  // the module's own window, not a container around it

    window.resize(900, 650);
    window.show();
    Settle();
    EXPECT_TRUE(embedded->isVisible());
    // Equal sizes show that the module's window fills the area from the first showing on, not only
    // after a later resize.
    EXPECT_EQ(embedded->size(), window.ModuleArea()->size());

    window.resize(700, 480);
    Settle();
    // The area is as wide as the window itself, so the 700 has to arrive there unchanged.
    EXPECT_EQ(window.ModuleArea()->size().width(), 700);
    EXPECT_EQ(embedded->size(), window.ModuleArea()->size());

    window.close();
    // Closing the window is enough to unload the module; the test makes no unload call of its own.
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_TRUE(embedded.isNull());  // released by the unload
}

TEST_F(HostProgram, ANonModuleLibraryIsRefused)
{
    ModuleLibrary module;
    QString error;
    // The path names no file. A failed open has to fill in the error text and leave the library
    // closed.
    EXPECT_FALSE(module.Open(QStringLiteral("/nonexistent/CNmRuvel.vrlx"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(module.IsOpen());
}

}  // namespace
