// The credential dialog as the user meets it: its layout, the keyboard, what each showing puts in
// the fields, and the logon against a real directory (slapd on 127.0.0.1 with TLS).

#include "dialogs/UUsuario.h"
#include "payments/DNmRuvel.h"
#include "server/VNmRuvelSchema.h"
#include "support/TestBackend.h"
#include "server/VNmRuvelServer.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/ui/TApplication.h"

#include "support/LdapDirectories.h"

#include "support/LayoutTable.h"
#include "support/LocaleScope.h"

#include "DialogDriver.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The dn and password that Entries stores belong to alice alone, and this is that password. The ñ
// needs two bytes in UTF-8 and the blank is part of the text, so an accepted logon also shows that
// the typed characters reach the directory unchanged.
const QString kPassword = QStringLiteral("Clave-ñ 1");
// Differs from kPassword only in the case of its first letter, so a comparison that ignored case
// would accept it and the refusal tests would fail.
const QString kWrongPassword = QStringLiteral("clave-ñ 1");
// With alice in place of %s this gives uid=alice,ou=people,dc=example,dc=org, the dn in Entries.
// The two must change together, or no account matches the directory.
const QString kDnPattern = QStringLiteral("uid=%s,ou=people,dc=example,dc=org");

// The line breaks are uneven on purpose of the comparison: \r\n follows the heading, but a lone \r
// stands before the closing sentence. Tests compare the whole text, so both must stay exactly as
// the dialog writes them.
QString LogonMessage(const QString& systemText)
{
    return QStringLiteral("Error de inicio de Sesión \r\n") + systemText + QStringLiteral("\rPor favor verifique...");
}

QString Base64(const QString& text)
{
    // Encodes to UTF-8 first, the encoding LDAP uses for text. Base64 output is plain ASCII, so
    // reading it back as Latin-1 loses nothing.
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString Entries()
{
    // The double colon after userPassword tells an LDIF reader that the value is base64, which the
    // ñ requires because plain LDIF values are limited to ASCII. The blank line at the end closes
    // the record. No other person is listed, which is what makes bob an unknown account later.
    return QStringLiteral("dn: uid=alice,ou=people,dc=example,dc=org\nobjectClass: inetOrgPerson\nuid: alice\n"
                          "cn: Alice\nsn: Test\nuserPassword:: %1\n\n")
        .arg(Base64(kPassword));
}

// The two Trusted values share one server, as do the two Rogue values; within a pair only the URL
// differs, ldaps or plain ldap. Peers::Url does that mapping, so a new value needs a case there.
enum class Peer { TrustedLdaps, TrustedStartTls, RogueLdaps, RogueStartTls, SilentLdaps };

// The directories (support/LdapDirectories.h) and drive C: of the suite; the logon domain is
// written to C:\VELKOR\Version\CNmRuvel.ini under a drive C: of the suite's own.
class Peers {
public:
    // Built on the first call and kept until the program ends, so every fixture derived from
    // FrmUsuarioTest works with the same folder and the same directories.
    static Peers& Get()
    {
        static Peers peers;
        return peers;
    }

    bool Prepare(QString& error)
    {
        // QTemporaryDir reports a failed creation through isValid alone. Going on regardless would
        // give an empty base path, and the folders below would be made somewhere other than under
        // the suite's folder.
        if (!FFolder.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        if (!FDirectories.Prepare(error)) return false;
        // Must come before a logon looks for its ini file, because this variable is what leads the
        // module to the suite's drive C:.
        qputenv("VNMRUVEL_DRIVE_C", DriveC().toUtf8());
        // Makes both folder levels, since opening the ini for writing in UseDirectory would not
        // create them. An existing path counts as success, so this step can be repeated when the
        // next suite calls Prepare.
        if (!QDir().mkpath(DriveC() + QStringLiteral("/VELKOR/Version"))) {
            error = QStringLiteral("cannot make drive C:");
            return false;
        }
        return true;
    }

    // Composes a path and creates nothing; the folder exists once Prepare has run mkpath.
    QString DriveC() const { return FFolder.filePath(QStringLiteral("C")); }

    // The URL of the peer; empty with the reason in error when it could not be started.
    QString Url(Peer peer, QString& error)
    {
        switch (peer) {
        case Peer::TrustedLdaps:
        case Peer::TrustedStartTls: {
            LdapTestServer* server = FDirectories.Trusted(error);
            // A server that could not start becomes an empty URL, which is the failure sign that
            // UseDirectory tests for.
            if (server == nullptr) return QString();
            // One server answers at both URLs. The plain ldap one is for the StartTls peers, where
            // encryption begins after the connection is made instead of with it.
            return peer == Peer::TrustedLdaps ? server->LdapsUrl() : server->LdapUrl();
        }
        case Peer::RogueLdaps:
        case Peer::RogueStartTls: {
            LdapTestServer* server = FDirectories.Rogue(error);
            if (server == nullptr) return QString();
            return peer == Peer::RogueLdaps ? server->LdapsUrl() : server->LdapUrl();
        }
        case Peer::SilentLdaps:
            // The silent peer offers just a port, so the URL is put together here. With ldaps the
            // client has to finish a TLS handshake before it can send a logon, and that is the
            // point where this peer leaves it waiting.
            return QStringLiteral("ldaps://127.0.0.1:%1").arg(FDirectories.Silent().Port());
        }
        // Reached only for a value outside the enumerators. The switch has no default, which lets
        // a compiler warn when a new Peer is left out.
        return QString();
    }

    // Makes the module's logon domain the peer's directory.
    bool UseDirectory(Peer peer, QString& error)
    {
        // Resolved before the ini is opened, so a peer that fails to start leaves the previous ini
        // as it was.
        const QString url = Url(peer, error);
        if (url.isEmpty()) return false;
        QFile ini(DriveC() + QStringLiteral("/VELKOR/Version/CNmRuvel.ini"));
        // Truncating replaces the previous test's settings completely; otherwise the tail of a
        // longer old file would remain behind the new text.
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error = ini.errorString();
            return false;
        }
        // Both values go into a single arg call, which fills %1 and %2 in one pass and does not
        // search the inserted texts for further markers. The file is flushed and closed when ini
        // goes out of scope, so its content is complete before the caller shows the dialog.
        ini.write(QStringLiteral("[LOGON]\r\nDOMINIO=%1\r\nPATRON_DN=%2\r\n").arg(url, kDnPattern).toUtf8());
        return true;
    }

    // Runs when each suite ends and not just at the end of the program, so a later suite can ask
    // Url for a peer after a stop.
    void StopAll() { FDirectories.StopAll(); }

private:
    // Deletes the folder and what is in it when the shared object is destroyed at program exit.
    QTemporaryDir FFolder;
    LdapDirectories FDirectories {Entries()};
};

// A message box as the user saw it, and the dialog behind it at that moment.
struct ShownBox {
    QString Message;
    TMsgDlgType Type;
    // Sampled inside the message handler, before the box is answered. It separates a refusal shown
    // over the open dialog from one shown after the dialog has closed.
    bool DialogOpen;
};

// Gives each test a fresh data module, a single GN_USUAR row and a fresh dialog, and records
// message boxes where a real one would wait for a click. Tests pass ShowDriven a function that
// acts as the user while the dialog is open, then check the result and the recorded boxes after it
// has closed. The parameterized fixtures below derive from this one.
class FrmUsuarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(Peers::Get().Prepare(error)) << error.toStdString();
    }
    static void TearDownTestSuite() { Peers::Get().StopAll(); }

    void SetUp() override
    {
        // The data module comes first because the row below is written through it and the dialog
        // takes the user name from that row.
        Application->CreateForm(DtmNmRuvel);
        // The user's GN_USUAR row, as the main window leaves it open.
        DtmNmRuvel->QryGnUsuar->CreateDataSet();
        // The row lives in memory, with no server behind it. Its USU_WIND, alice, is the uid in
        // the directory, so a test that leaves the account alone can log on. Post ends the
        // insertion and leaves the row ready for SetAccount to edit.
        DtmNmRuvel->QryGnUsuar->Append();
        DtmNmRuvel->QryGnUsuarCOD_EMPL->SetAsFloat(79123456);
        DtmNmRuvel->QryGnUsuarUSU_WIND->SetAsString(QStringLiteral("alice"));
        DtmNmRuvel->QryGnUsuar->Post();
        Application->CreateForm(FrmUsuario);
        // Answers mrOk at once, as if the user had pressed OK, so that no nested box blocks the
        // driven showing. The handler refers to this fixture and is therefore valid only until
        // TearDown.
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType type, const TMsgDlgButtons&) {
            FBoxes.push_back({message, type, FrmUsuario->isVisible() && FrmUsuario->IsModal()});
            return mrOk;
        };
    }

    void TearDown() override
    {
        // Application outlives the fixture. A handler left in place would write to the FBoxes of a
        // destroyed object when the next box appears.
        Application->OnMessageDlg = nullptr;
        // Releases in the reverse order of SetUp, so the data module is still there while the
        // dialog is destroyed. Each global is cleared as well, leaving no pointer to a deleted
        // object between tests.
        delete FrmUsuario;
        FrmUsuario = nullptr;
        delete DtmNmRuvel;
        DtmNmRuvel = nullptr;
    }

    // The stored Windows account; nullopt for a null USU_WIND.
    static void SetAccount(const std::optional<QString>& account)
    {
        // Edits the one row in place. Clear stores a null whereas SetAsString with an empty text
        // stores an empty value, so both kinds of missing account can be set up; Post has to
        // follow for the change to count and for the next Edit to start cleanly.
        DtmNmRuvel->QryGnUsuar->Edit();
        if (account) DtmNmRuvel->QryGnUsuarUSU_WIND->SetAsString(*account);
        else DtmNmRuvel->QryGnUsuarUSU_WIND->Clear();
        DtmNmRuvel->QryGnUsuar->Post();
    }

    static void UseDirectory(Peer peer)
    {
        QString error;
        // A fatal assertion returns from this helper, not from the calling test, so the test body
        // still goes on after a directory failed to start and the reason is found in the first
        // failure printed.
        ASSERT_TRUE(Peers::Get().UseDirectory(peer, error)) << error.toStdString();
    }

    QStringList Messages() const
    {
        // Keeps the order in which the boxes appeared, so a comparison checks their number and
        // sequence as well as their texts.
        QStringList messages;
        for (const ShownBox& box : FBoxes) messages << box.Message;
        return messages;
    }

    // Sends a press and a release to the middle of the button, so the click travels through the
    // widget's own event handling, unlike a direct call of its slot.
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Empty at the start of each test, because GoogleTest constructs a new fixture object every
    // time.
    std::vector<ShownBox> FBoxes;
};

// ---------------------------------------------------------------- layout

TEST_F(FrmUsuarioTest, WindowAsTheUserSeesIt)
{
    // These values are read while the dialog is open, since position and frame are settled only
    // once a window is shown.
    TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        EXPECT_EQ(QStringLiteral("Validación de Usuario"), FrmUsuario->windowTitle());
        EXPECT_EQ(209, FrmUsuario->ClientWidth());
        EXPECT_EQ(174, FrmUsuario->ClientHeight());
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(QSize(209, 174), FrmUsuario->minimumSize());
        EXPECT_EQ(QSize(209, 174), FrmUsuario->maximumSize());
        EXPECT_EQ(QPoint(0, 0), FrmUsuario->frameGeometry().topLeft());
        const Qt::WindowFlags flags = FrmUsuario->windowFlags();
        EXPECT_EQ(Qt::Dialog, flags & Qt::WindowType_Mask);
        // Without this hint Qt adds its default title-bar buttons to a dialog. It therefore has to
        // be set for the absence of the flags in the loop below to be meaningful.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType button :
             {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint}) {
            EXPECT_FALSE(flags.testFlag(button)) << "title-bar button flag " << std::hex << int(button);
        }
        // The driving function has to end the showing itself. Rechazo closes the dialog with
        // mrCancel and needs no directory.
        Click(FrmUsuario->BitBtnRechazo);
    });
    EXPECT_EQ(mrCancel, showing.Result);
}

TEST_F(FrmUsuarioTest, ComponentsWhereTheLayoutTablePutsThem)
{
    ShowDriven(*FrmUsuario, [&] {
        EXPECT_TRUE(MatchesLayoutTable(FrmUsuario, QStringLiteral("dialogs/layouts/FrmUsuario.txt")));
        // findChildren descends through all levels, so widgets inside the panel are checked too.
        // isVisible is true only if the parents are also shown, which is why this runs during the
        // showing.
        for (QWidget* w : FrmUsuario->findChildren<QWidget*>())
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        Click(FrmUsuario->BitBtnRechazo);
    });
}

TEST_F(FrmUsuarioTest, FieldsAndButtonsBehaveAsTheLayoutSays)
{
    TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        // The password shows as asterisks.
        TypeText(QStringLiteral("abc"));
        // The text arrives without a click first because the showing starts with the focus in the
        // password field. text returns the real characters, while displayText returns what is
        // painted.
        EXPECT_EQ(QStringLiteral("abc"), FrmUsuario->EdtPass->text());
        EXPECT_EQ(QStringLiteral("***"), FrmUsuario->EdtPass->displayText());
        // The user name cannot be typed over.
        PressKey(Qt::Key_Tab);
        ASSERT_EQ(FrmUsuario->EdtUsuario, QApplication::focusWidget());
        // Both ways of changing the field are tried, adding letters and deleting one, and alice
        // must survive both. The focus check before it matters: keys sent to another field would
        // prove nothing here.
        TypeText(QStringLiteral("zz"));
        PressKey(Qt::Key_Backspace);
        EXPECT_EQ(QStringLiteral("alice"), FrmUsuario->EdtUsuario->displayText());
        EXPECT_TRUE(FrmUsuario->EdtUsuario->isReadOnly());
        EXPECT_EQ(QLineEdit::Normal, FrmUsuario->EdtUsuario->echoMode());
        // The default button is the one Enter presses from a text field, the behaviour that
        // EnterInEitherFieldActsAsAceptar relies on.
        EXPECT_TRUE(FrmUsuario->BitBtnAprobar->isDefault());
        EXPECT_FALSE(FrmUsuario->BitBtnRechazo->isDefault());
        EXPECT_EQ(QStringLiteral("Rechazo"), FrmUsuario->BitBtnRechazo->toolTip());
        EXPECT_EQ(QString(), FrmUsuario->BitBtnAprobar->toolTip());
        Click(FrmUsuario->BitBtnRechazo);
    });
    EXPECT_EQ(mrCancel, showing.Result);
}

TEST_F(FrmUsuarioTest, ColoursAndBevelAsPainted)
{
    ShowDriven(*FrmUsuario, [&] {
        // The user-name field in cl3DLight: the palette's light bevel colour, painted behind the text.
        const QColor light3d = QApplication::palette().color(QPalette::Midlight);
        // The palette entry alone is not enough, because a style may paint something else; the
        // pixel check that follows looks at the result itself.
        EXPECT_EQ(light3d, FrmUsuario->EdtUsuario->palette().color(QPalette::Base));
        const QImage user = FrmUsuario->EdtUsuario->grab().toImage();
        // The sample point is six pixels in from the right edge at half height, past the border
        // and well to the right of a short name such as alice.
        EXPECT_EQ(light3d.rgb(), user.pixelColor(user.width() - 6, user.height() / 2).rgb());
        // The password field keeps the ordinary field colour.
        const QImage pass = FrmUsuario->EdtPass->grab().toImage();
        EXPECT_EQ(QApplication::palette().color(QPalette::Base).rgb(),
                  pass.pixelColor(pass.width() - 6, pass.height() / 2).rgb());
        // The panel's lowered bevel: shadow on the top and left edges, light on the bottom and right.
        const QImage panel = FrmUsuario->Panel1->grab().toImage();
        const QPalette& p = FrmUsuario->Panel1->palette();
        // Each edge is sampled at its middle, away from the corners where the shadow and light
        // lines meet.
        EXPECT_EQ(p.color(QPalette::Dark).rgb(), panel.pixelColor(0, panel.height() / 2).rgb());
        EXPECT_EQ(p.color(QPalette::Dark).rgb(), panel.pixelColor(panel.width() / 2, 0).rgb());
        EXPECT_EQ(p.color(QPalette::Light).rgb(), panel.pixelColor(panel.width() - 1, panel.height() / 2).rgb());
        EXPECT_EQ(p.color(QPalette::Light).rgb(), panel.pixelColor(panel.width() / 2, panel.height() - 1).rgb());
        // Guards the four checks above. If the palette had the same colour for both roles, they
        // would pass without telling a lowered bevel from a raised one.
        EXPECT_NE(p.color(QPalette::Dark).rgb(), p.color(QPalette::Light).rgb());
        Click(FrmUsuario->BitBtnRechazo);
    });
}

TEST_F(FrmUsuarioTest, TahomaEightPointOrTheNearestSansSerif)
{
    QString expected;
    // The order is the preference: with Tahoma missing and both others installed, Liberation Sans
    // is expected. Stopping at the first match is what keeps a later family from replacing it.
    for (const char* family : {"Tahoma", "Liberation Sans", "DejaVu Sans"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) {
            expected = QLatin1String(family);
            break;
        }
    }
    ASSERT_FALSE(expected.isEmpty()) << "none of the dialog's fonts is installed";
    for (QWidget* widget :
         std::initializer_list<QWidget*> {FrmUsuario, FrmUsuario->Label1, FrmUsuario->Label2, FrmUsuario->EdtUsuario,
                                          FrmUsuario->EdtPass, FrmUsuario->BitBtnAprobar, FrmUsuario->BitBtnRechazo}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // QFontInfo describes the font actually found on the machine, while widget->font() gives
        // the one requested. A missing family would go unnoticed if only the request were
        // compared.
        const QFontInfo font(widget->font());
        EXPECT_EQ(expected, font.family());
        EXPECT_EQ(8, widget->font().pointSize());
        // The size of the matched font can be fractional after conversion to whole pixels, hence
        // the rounding.
        EXPECT_EQ(8, qRound(font.pointSizeF()));
    }
}

TEST_F(FrmUsuarioTest, FocusStartsInThePasswordAndFollowsTheLayoutsOrder)
{
    QList<QWidget*> forward;
    QList<QWidget*> backward;
    ShowDriven(*FrmUsuario, [&] {
        forward << QApplication::focusWidget();
        // There are four stops, so the fourth Tab must return to the password field; the repeated
        // EdtPass at the end of the expected list proves that the order wraps.
        for (int i = 0; i < 4; ++i) {
            PressKey(Qt::Key_Tab);
            forward << QApplication::focusWidget();
        }
        for (int i = 0; i < 4; ++i) {
            // Qt reports Shift+Tab as its own key, Backtab, so sending Key_Tab with Shift would
            // not be the event a keyboard produces. The walk starts at EdtPass again and visits
            // the same stops in reverse.
            PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            backward << QApplication::focusWidget();
        }
        Click(FrmUsuario->BitBtnRechazo);
    });
    EXPECT_EQ((QList<QWidget*> {FrmUsuario->EdtPass, FrmUsuario->EdtUsuario, FrmUsuario->BitBtnAprobar,
                                FrmUsuario->BitBtnRechazo, FrmUsuario->EdtPass}),
              forward);
    EXPECT_EQ((QList<QWidget*> {FrmUsuario->BitBtnRechazo, FrmUsuario->BitBtnAprobar, FrmUsuario->EdtUsuario,
                                FrmUsuario->EdtPass}),
              backward);
}

// ---------------------------------------------------------------- button images

bool IsGlyphColour(const QColor& c, const QColor& glyph)
{
    // Accepts nearly opaque pixels whose channels each lie less than 40 from the glyph's. For the
    // glyph (0,128,0), the pixel (30,150,20) counts, but (0,170,0) does not because its green is
    // off by 42. The margin leaves room for smoothed edges.
    return c.alpha() > 200 && std::abs(c.red() - glyph.red()) < 40 && std::abs(c.green() - glyph.green()) < 40
        && std::abs(c.blue() - glyph.blue()) < 40;
}

int CountPixels(const QImage& image, const std::function<bool(const QColor&)>& test)
{
    // Reads through pixelColor, which returns the same kind of value for any image format, so
    // window grabs and icon pixmaps can be counted alike.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y))) ++count;
    return count;
}

bool IsSaturated(const QColor& c)
{
    // Measures colourfulness as the gap between the strongest and weakest channel. A grey such as
    // (128,128,128) has gap 0 and (200,190,180) has 20, so neither counts, while (192,0,0) has 192
    // and does. Fully transparent pixels are skipped because their colour is not visible.
    return c.alpha() > 0 && std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 24;
}

struct GlyphRow {
    const char* name;
    // A pointer to member instead of a button address, since the rows are built before a test has
    // created any dialog.
    QPushButton* TFrmUsuario::*button;
    QColor glyph;
    // Makes GoogleTest print the row's name in messages instead of the raw bytes of the struct.
    friend void PrintTo(const GlyphRow& row, std::ostream* os) { *os << row.name; }
};

class FrmUsuarioGlyph : public FrmUsuarioTest, public ::testing::WithParamInterface<GlyphRow> { };

TEST_P(FrmUsuarioGlyph, NormalAndDisabledImages)
{
    // The dot binds more tightly than ->*, so the member pointer is fetched from the row first and
    // then applied to the dialog that SetUp made for this test.
    QPushButton* button = FrmUsuario->*GetParam().button;
    ShowDriven(*FrmUsuario, [&] {
        const QImage normal = button->grab().toImage();
        // Disabled just long enough for the second grab. It must be enabled again because, in the
        // Cancelar row, this is also the button whose click ends the showing.
        button->setEnabled(false);
        const QImage disabled = button->grab().toImage();
        button->setEnabled(true);
        // The glyph in its colour on the enabled button; greyed, with no colour at all, when disabled.
        EXPECT_GT(CountPixels(normal, [&](const QColor& c) { return IsGlyphColour(c, GetParam().glyph); }), 12);
        // The whole button is examined, face and border included, so a single tinted pixel
        // anywhere is a failure.
        EXPECT_EQ(0, CountPixels(disabled, IsSaturated));
        // The icon is taken on its own for the white and grey counts, so that light or grey parts
        // of the button face cannot be mistaken for the glyph.
        const QImage greyed = button->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        EXPECT_EQ(0, CountPixels(greyed, IsSaturated));
        EXPECT_GT(CountPixels(greyed, [](const QColor& c) { return c.alpha() > 200 && c.red() > 240; }), 4)
            << "the white emboss";
        EXPECT_GT(CountPixels(greyed, [](const QColor& c) { return c.alpha() > 200 && std::abs(c.red() - 128) < 8; }),
                  12)
            << "the grey glyph";
        Click(FrmUsuario->BitBtnRechazo);
    });
}

INSTANTIATE_TEST_SUITE_P(Buttons, FrmUsuarioGlyph,
                         ::testing::Values(GlyphRow {"Aceptar", &TFrmUsuario::BitBtnAprobar, QColor(0, 128, 0)},
                                           GlyphRow {"Cancelar", &TFrmUsuario::BitBtnRechazo, QColor(192, 0, 0)}),
                         [](const ::testing::TestParamInfo<GlyphRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the logon against the directory

struct LogonRow {
    const char* name;
    Peer peer;
    // nullopt stands for a null USU_WIND, an empty string for a stored but blank one; SetAccount
    // treats them differently.
    std::optional<QString> account;
    QString password;
    TModalResult result;  // mrOk: accepted at once; mrCancel: refused, then "Cancelar"
    // Only the middle part of the message; LogonMessage adds the heading and the closing sentence.
    // It is empty for accepted rows, which expect no box.
    const char* systemText;
    friend void PrintTo(const LogonRow& row, std::ostream* os) { *os << row.name; }
};

class FrmUsuarioLogon : public FrmUsuarioTest, public ::testing::WithParamInterface<LogonRow> { };

TEST_P(FrmUsuarioLogon, AceptarChecksThePasswordWithTheDirectory)
{
    const TPeerMessagesScope peerMessages;  // the directory's and TLS's texts untranslated, as the table has them
    const LogonRow& row = GetParam();
    // The directory and the account are both set before the showing, because the dialog takes the
    // user name from the row when it is shown.
    UseDirectory(row.peer);
    SetAccount(row.account);
    // Starts as false so that a driving function which never reaches the refusal steps makes the
    // later check fail.
    bool openAfterRefusal = false;
    QString passAfterRefusal;
    QString userAfterRefusal;
    TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        TypeText(row.password);
        Click(FrmUsuario->BitBtnAprobar);
        // An accepted logon has already closed the dialog, so there is nothing left to read or
        // cancel.
        if (row.result == mrOk) return;
        // mrNone means that the refusal has not chosen a result, so the user can correct the
        // password in the same showing. It is read here because the click on Rechazo changes it.
        openAfterRefusal = FrmUsuario->isVisible() && FrmUsuario->IsModal() && FrmUsuario->ModalResult() == mrNone;
        passAfterRefusal = FrmUsuario->EdtPass->text();
        userAfterRefusal = FrmUsuario->EdtUsuario->text();
        Click(FrmUsuario->BitBtnRechazo);
    });
    EXPECT_EQ(row.result, showing.Result);
    EXPECT_FALSE(showing.LeftOpen);
    EXPECT_FALSE(FrmUsuario->isVisible());
    if (row.result == mrOk) {
        EXPECT_EQ(QStringList(), Messages());
        EXPECT_EQ(row.password, FrmUsuario->EdtPass->text());  // what the decision processing keeps
        return;
    }
    // Fatal on purpose, as the next lines read FBoxes[0]. The exact count also rules out a second
    // box for a single refusal.
    ASSERT_EQ(1u, FBoxes.size());
    EXPECT_EQ(LogonMessage(QString::fromUtf8(row.systemText)), FBoxes[0].Message);
    EXPECT_EQ(mtError, FBoxes[0].Type);
    EXPECT_TRUE(FBoxes[0].DialogOpen);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(row.password, passAfterRefusal);
    // A null account is expected to appear as an empty field.
    EXPECT_EQ(row.account.value_or(QString()), userAfterRefusal);
    // An empty string is contained in any text, so the EmptyPassword row would fail this check for
    // no reason. In the other rows it makes sure that the typed password is not repeated in the
    // message.
    if (!row.password.isEmpty()) {
        EXPECT_FALSE(FBoxes[0].Message.contains(row.password));
    }
}

// A wrong password and an unknown account expect the same directory text. EmptyPassword has a text
// of its own: LDAP treats a bind with a name but no password as unauthenticated, which a server
// may answer with success without having verified anyone, so such a logon has to be refused. The
// rogue rows use the right password, so that the certificate is the sole cause of refusal.
INSTANTIATE_TEST_SUITE_P(
    Directory, FrmUsuarioLogon,
    ::testing::Values(
        LogonRow {"RightPasswordOverLdaps", Peer::TrustedLdaps, QStringLiteral("alice"), kPassword, mrOk, ""},
        LogonRow {"RightPasswordOverStartTls", Peer::TrustedStartTls, QStringLiteral("alice"), kPassword, mrOk, ""},
        LogonRow {"WrongPassword", Peer::TrustedLdaps, QStringLiteral("alice"), kWrongPassword, mrCancel,
                  "Invalid credentials"},
        LogonRow {"UnknownAccount", Peer::TrustedStartTls, QStringLiteral("bob"), kPassword, mrCancel,
                  "Invalid credentials"},
        LogonRow {"BlankAccount", Peer::TrustedLdaps, QString(QLatin1String("")), kPassword, mrCancel,
                  "Invalid DN syntax (invalid DN)"},
        LogonRow {"EmptyPassword", Peer::TrustedLdaps, QStringLiteral("alice"), QString(), mrCancel,
                  "La contraseña está vacía."},
        LogonRow {"UntrustedCertificateOverLdaps", Peer::RogueLdaps, QStringLiteral("alice"), kPassword, mrCancel,
                  "Can't contact LDAP server (unknown error code)"},
        LogonRow {"UntrustedCertificateOverStartTls", Peer::RogueStartTls, QStringLiteral("alice"), kPassword, mrCancel,
                  "Connect error (unknown error code)"},
        // Refused once the check's deadline has passed (10 seconds): no hang.
        LogonRow {"DirectoryThatDoesNotAnswer", Peer::SilentLdaps, QStringLiteral("alice"), kPassword, mrCancel,
                  "Can't contact LDAP server (Error in the pull function.)"}),
    [](const ::testing::TestParamInfo<LogonRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the keyboard

struct EnterRow {
    const char* name;
    int tabs;  // Tab presses from the password field to the field that gets the Enter
    // Qt tells the two keys apart: Key_Return is the main keyboard's, Key_Enter the keypad's,
    // which also carries KeypadModifier.
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    friend void PrintTo(const EnterRow& row, std::ostream* os) { *os << row.name; }
};

class FrmUsuarioEnter : public FrmUsuarioTest, public ::testing::WithParamInterface<EnterRow> { };

TEST_P(FrmUsuarioEnter, EnterInEitherFieldActsAsAceptar)
{
    const EnterRow& row = GetParam();
    UseDirectory(Peer::TrustedLdaps);
    QWidget* pressedIn = nullptr;
    bool openAfterWrong = false;
    // One showing covers both outcomes: the first Enter sends the wrong password and must leave
    // the dialog open, the second sends the right one and must close it.
    TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        TypeText(kWrongPassword);
        for (int i = 0; i < row.tabs; ++i) PressKey(Qt::Key_Tab);
        pressedIn = QApplication::focusWidget();
        PressKey(row.key, row.modifiers);
        openAfterWrong = FrmUsuario->IsModal() && FrmUsuario->ModalResult() == mrNone;
        // Put the right password in and press Enter again in the same field.
        FrmUsuario->EdtPass->setFocus();
        // Selects the refused text so that typing replaces it. Without this the field would hold
        // the wrong password followed by the right one, and the second check would be refused as
        // well.
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(kPassword);
        for (int i = 0; i < row.tabs; ++i) PressKey(Qt::Key_Tab);
        PressKey(row.key, row.modifiers);
    });
    const QList<QWidget*> fields = {FrmUsuario->EdtPass, FrmUsuario->EdtUsuario};
    // With 0 tabs the Enter must have been pressed in EdtPass, with 1 in EdtUsuario. value yields
    // a null pointer for an index past the end, so a row with more tabs would fail here instead of
    // reading outside the list.
    EXPECT_EQ(fields.value(row.tabs), pressedIn);
    // A single message shows that the first Enter caused one check and not two, and that the
    // second Enter was accepted silently.
    EXPECT_EQ(QStringList {LogonMessage(QStringLiteral("Invalid credentials"))}, Messages());
    EXPECT_TRUE(openAfterWrong);
    EXPECT_EQ(mrOk, showing.Result);
    EXPECT_FALSE(showing.LeftOpen);
}

INSTANTIATE_TEST_SUITE_P(Keys, FrmUsuarioEnter,
                         ::testing::Values(EnterRow {"ReturnInPassword", 0, Qt::Key_Return, Qt::NoModifier},
                                           EnterRow {"KeypadEnterInPassword", 0, Qt::Key_Enter, Qt::KeypadModifier},
                                           EnterRow {"ReturnInUserName", 1, Qt::Key_Return, Qt::NoModifier},
                                           EnterRow {"KeypadEnterInUserName", 1, Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const ::testing::TestParamInfo<EnterRow>& info) { return std::string(info.param.name); });

TEST_F(FrmUsuarioTest, EnterOnTheFocusedCancelarCancels)
{
    UseDirectory(Peer::TrustedLdaps);
    TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        // The right password is typed deliberately. If Enter went to the default button instead of
        // the focused one, the logon would succeed and the result would be mrOk.
        TypeText(kPassword);
        FrmUsuario->BitBtnRechazo->setFocus();
        PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(mrCancel, showing.Result);
    EXPECT_FALSE(showing.LeftOpen);
    EXPECT_EQ(QStringList(), Messages());
}

TEST_F(FrmUsuarioTest, EscapeAndTheWindowsCloseRequestDoNothing)
{
    UseDirectory(Peer::TrustedLdaps);
    QStringList stillOpen;
    TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        // Adds a name only while the dialog is still open without a result, so the first name
        // absent from the list tells which step closed it.
        auto check = [&](const QString& what) {
            if (FrmUsuario->isVisible() && FrmUsuario->IsModal() && FrmUsuario->ModalResult() == mrNone)
                stillOpen << what;
        };
        TypeText(QStringLiteral("abc"));
        // Presses Escape at each of the four focus stops, beginning with the password field,
        // because a focused widget could handle the key in its own way.
        for (int i = 0; i < 4; ++i) {
            PressKey(Qt::Key_Escape);
            check(QApplication::focusWidget()->objectName());
            PressKey(Qt::Key_Tab);
        }
        FrmUsuario->close();  // what the window manager's close (Alt+F4) asks
        check(QStringLiteral("close"));
    });
    EXPECT_EQ((QStringList {"EdtPass", "EdtUsuario", "BitBtnAprobar", "BitBtnRechazo", "close"}), stillOpen);
    // No step of this function ends the showing, so here LeftOpen has to be true, the opposite of
    // the other tests.
    EXPECT_TRUE(showing.LeftOpen);
    EXPECT_EQ(QStringList(), Messages());
    EXPECT_EQ(QStringLiteral("abc"), FrmUsuario->EdtPass->text());
}

TEST_F(FrmUsuarioTest, CancelarKeepsTheWrongPasswordForTheNextShowing)
{
    UseDirectory(Peer::TrustedLdaps);
    TDrivenShowing first = ShowDriven(*FrmUsuario, [&] {
        TypeText(kWrongPassword);
        Click(FrmUsuario->BitBtnAprobar);
        Click(FrmUsuario->BitBtnRechazo);
    });
    EXPECT_EQ(mrCancel, first.Result);
    EXPECT_FALSE(first.LeftOpen);
    // Read after the dialog has closed: hiding it must not wipe the field, since the second
    // showing starts from this text.
    EXPECT_EQ(kWrongPassword, FrmUsuario->EdtPass->text());

    QString shownAgain;
    TDrivenShowing second = ShowDriven(*FrmUsuario, [&] {
        shownAgain = FrmUsuario->EdtPass->text();
        Click(FrmUsuario->BitBtnAprobar);  // the kept text is what is checked
        Click(FrmUsuario->BitBtnRechazo);
    });
    EXPECT_EQ(kWrongPassword, shownAgain);
    EXPECT_EQ(mrCancel, second.Result);
    const QString refused = LogonMessage(QStringLiteral("Invalid credentials"));
    // Two identical refusals prove that the second click checked the kept text, as nothing was
    // typed in that showing.
    EXPECT_EQ((QStringList {refused, refused}), Messages());
}

// ---------------------------------------------------------------- each showing

TEST_F(FrmUsuarioTest, EachShowingRefreshesOnlyTheUserName)
{
    // Each showing adds one letter to the password field; the next showing must still hold it.
    const std::vector<std::optional<QString>> accounts = {QStringLiteral("alice"), std::nullopt, QStringLiteral("bob"),
                                                          QString(QLatin1String(""))};
    // Showing i adds letter i after the field has been read. The values read are therefore empty,
    // w, wx and wxy, and wxyz is left at the end; a showing that cleared the field would break the
    // chain.
    const QString letters = QStringLiteral("wxyz");
    QStringList users;
    QStringList passes;
    for (size_t i = 0; i < accounts.size(); ++i) {
        SetAccount(accounts[i]);
        ShowDriven(*FrmUsuario, [&] {
            users << FrmUsuario->EdtUsuario->displayText();
            passes << FrmUsuario->EdtPass->text();
            FrmUsuario->EdtPass->setFocus();
            // Moves the cursor behind the kept text and drops any selection, so the new letter is
            // appended and does not replace what is there.
            PressKey(Qt::Key_End);
            TypeText(letters.mid(qsizetype(i), 1));
            Click(FrmUsuario->BitBtnRechazo);
        });
    }
    // The null account and the blank one both show as an empty field, and neither leaves the
    // previous name, alice or bob, on display.
    EXPECT_EQ((QStringList {"alice", "", "bob", ""}), users);
    EXPECT_EQ((QStringList {"", "w", "wx", "wxy"}), passes);
    EXPECT_EQ(QStringLiteral("wxyz"), FrmUsuario->EdtPass->text());
}

// The user's row read through the module's application server from a fresh database, as
// the main window opens it.
TEST_F(FrmUsuarioTest, UserNameFromTheUsersRowOnTheServer)
{
    TestDb db;
    // Two users are inserted so that the single record expected below proves the parameter selects
    // a row. Exec is compared with an empty text, which stands for success; otherwise its answer
    // appears in the failure.
    for (const QVariantList& row : {QVariantList {"ANA", "Ana Pérez", 79123456.0, "alice", "U"},
                                    QVariantList {"LUIS", "Luis Gómez", 80111222.0, "luis", "U"}})
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, COD_EMPL, USU_WIND, TIP_USUA) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          row));

    // This test creates no main window, so a local connection carries the name of the main
    // window's one and supplies the server for the dataset.
    SDCOMConnection connection(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    connection.SetAppServer(std::make_shared<TSqlAppServer>(db.Logon(QStringLiteral("ANA")), VNmRuvelProviders()));
    SClientDataSet* qry = DtmNmRuvel->QryGnUsuar;
    // Drops the row that SetUp made in memory, so the values checked from here on come from the
    // database.
    qry->Close();
    EXPECT_EQ(ftString, qry->ParamByName(QStringLiteral("P_COD_USUA")).DataType);
    // Lower case on purpose: the stored code is ANA, and the row must be found all the same.
    qry->ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(QStringLiteral("ana"));
    qry->Open();
    ASSERT_EQ(1, qry->RecordCount());
    EXPECT_EQ(2, qry->FieldCount());
    EXPECT_EQ(79123456.0, DtmNmRuvel->QryGnUsuarCOD_EMPL->AsFloat());
    EXPECT_EQ(30, DtmNmRuvel->QryGnUsuarUSU_WIND->Size());

    UseDirectory(Peer::TrustedStartTls);
    QString shown;
    TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        shown = FrmUsuario->EdtUsuario->displayText();
        TypeText(kPassword);
        PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(QStringLiteral("alice"), shown);
    EXPECT_EQ(mrOk, showing.Result);
    EXPECT_EQ(QStringList(), Messages());
    // connection and db are locals and go away with this test, while the dataset lives until
    // TearDown, so it is closed while both still exist.
    qry->Close();
}

}  // namespace
