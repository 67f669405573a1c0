/*
 * Runs TLogonCheck against directory servers started by the test support, and judges a logon both
 * by the answer and error text it returns and by what the server wrote in its log. The fixture
 * turns a Peer into a URL and remembers the server behind it, so a test asks for the URL first,
 * notes the size of the log, runs the check, and then reads the text added since. The servers sit
 * in one shared object that the suites prepare and stop. The tables further down start no server:
 * they cover refusals decided by the settings or the account, and the escaping of DN values.
 */
#include "platform/system/TLogonCheck.h"

#include "support/LdapDirectories.h"

#include "SavedVariable.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <string_view>

namespace {

// The ñ takes two bytes in UTF-8, so a password sent in another encoding would not match the
// entry. The wrong-password row differs from this one in the case of the first letter alone.
const QString kPassword = QStringLiteral("Clave-ñ 1");
// The escaped account takes the place of %s: alice gives uid=alice,ou=people,dc=example,dc=org,
// which is the DN that Person writes for her.
const QString kDnPattern = QStringLiteral("uid=%s,ou=people,dc=example,dc=org");

// Encodes the UTF-8 bytes, not the UTF-16 text, because LDIF carries base64 of the raw value. The
// result is plain ASCII on one line, so going through Latin-1 loses nothing.
QString Base64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// One person under ou=people; the DN is written out by hand, escapes and all, so that the
// directory, not our own escaping, decides what it names.
QString Person(const QString& rdn, const QString& uid)
{
    // In LDIF a double colon announces a base64 value, which lets accents, quotes and a leading #
    // through without further quoting. The blank line at the end closes the entry, so Entries can
    // simply join the records.
    return QStringLiteral("dn:: %1\nobjectClass: inetOrgPerson\nuid:: %2\ncn: Test\nsn: Test\nuserPassword:: %3\n\n")
        .arg(Base64(rdn + QStringLiteral(",ou=people,dc=example,dc=org")), Base64(uid), Base64(kPassword));
}

// The DNs here use hexadecimal escapes (\2C for a comma, \23 for #), while EscapeDnValue writes a
// backslash before the character itself. Both spell the same name, so a logon succeeds when the
// server reads the two as equal. The second argument is the same account unescaped, as the uid
// attribute has to hold it.
QString Entries()
{
    return Person(QStringLiteral("uid=alice"), QStringLiteral("alice"))
        + Person(QStringLiteral("uid=smith\\2C jr."), QStringLiteral("smith, jr."))
        + Person(QStringLiteral("uid=\\23hash"), QStringLiteral("#hash"))
        + Person(QStringLiteral("uid=a\\2Bb\\3Dc\\3Bd\\3Ce\\3E"), QStringLiteral("a+b=c;d<e>"))
        + Person(QStringLiteral("uid=q\\22x\\5Cy"), QStringLiteral("q\"x\\y"))
        + Person(QStringLiteral("uid=josé"), QStringLiteral("josé"));
}

// Built on the first call and kept until the program ends, so the suites of this fixture share the
// same servers. Starting them can fail, which is why that is left to Prepare and the calls that
// take an error text.
LdapDirectories& Directories()
{
    static LdapDirectories directories(Entries());
    return directories;
}

enum class Peer { TrustedLdaps, TrustedStartTls, RogueLdaps, RogueStartTls, NoTlsStartTls, SilentLdap, SilentLdaps };

class TLogonCheckLdapTest : public ::testing::Test {
protected:
    // The derived suites inherit this pair of functions, and gtest calls them once per suite. The
    // shared object is therefore prepared again after an earlier suite has stopped it, and Prepare
    // has to cope with that.
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(Directories().Prepare(error)) << error.toStdString();
    }
    static void TearDownTestSuite() { Directories().StopAll(); }

    // The URL of the peer, or empty (with a test failure) when it could not be started.
    QString Url(Peer peer)
    {
        QString error;
        LdapDirectories& directories = Directories();
        LdapTestServer* server = nullptr;
        switch (peer) {
        case Peer::TrustedLdaps:
        case Peer::TrustedStartTls:
            server = directories.Trusted(error);
            break;
        case Peer::RogueLdaps:
        case Peer::RogueStartTls:
            server = directories.Rogue(error);
            break;
        case Peer::NoTlsStartTls:
            server = directories.WithoutTls(error);
            break;
        case Peer::SilentLdap:
        case Peer::SilentLdaps: {
            // Returns early and leaves FServer null, as there is no server log to read. Tests that
            // accept these peers must test FServer before using it.
            const ListeningSocket& silent = directories.Silent();
            const QString scheme = peer == Peer::SilentLdap ? QStringLiteral("ldap") : QStringLiteral("ldaps");
            return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(silent.Port());
        }
        }
        FServer = server;
        // A fatal assertion needs a function returning void, so this one records the failure and
        // hands back an empty URL. The caller has to stop on that with its own ASSERT, before it
        // touches FServer.
        EXPECT_NE(nullptr, server) << error.toStdString();
        if (server == nullptr) return QString();
        const bool ldaps = peer == Peer::TrustedLdaps || peer == Peer::RogueLdaps;
        return ldaps ? server->LdapsUrl() : server->LdapUrl();
    }

    // Leaving upnSuffix or dnPattern empty selects the other form of bind name. The short timeout
    // keeps the silent peers from holding up the run, since their rows end when it expires.
    static TLogonCheck Check(const QString& url, const QString& upnSuffix, const QString& dnPattern)
    {
        TLogonSettings settings;
        settings.Domain = url;
        settings.UpnSuffix = upnSuffix;
        settings.DnPattern = dnPattern;
        TLogonCheck check(settings);
        check.SetTimeout(2);
        return check;
    }

    // Borrowed from the shared object, which owns the server. Every test gets a new fixture, so
    // this is null until Url has started a server.
    LdapTestServer* FServer = nullptr;
};

// One logon and its expected outcome. The narrow strings are UTF-8, and errorText is compared
// whole, so a successful row gives an empty text.
struct LogonRow {
    const char* name;
    Peer peer;
    const char* account;
    QString password;
    bool accepted;
    const char* errorText;
    // Whether the log must show a bind, accepted for processing or refused for its name. This
    // tells a check that stopped in time from one that sent the password and failed afterwards. It
    // is not looked at for the silent peers.
    bool bindReachesServer;
    // gtest finds this function by argument-dependent lookup and prints the row's name instead of
    // the raw bytes of the struct. The other row types do the same.
    friend void PrintTo(const LogonRow& row, std::ostream* os) { *os << row.name; }
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and a second Test base would be ambiguous.
class TLogonCheckLdap : public TLogonCheckLdapTest, public ::testing::WithParamInterface<LogonRow> { };

TEST_P(TLogonCheckLdap, ChecksThePasswordWithTheDirectory)
{
    const LogonRow& row = GetParam();
    const QString url = Url(row.peer);
    ASSERT_FALSE(url.isEmpty());
    // Only what this check makes the server write counts: the servers live for the whole suite.
    const qsizetype logBefore = FServer != nullptr ? FServer->Log().size() : 0;
    QString errorText;
    const bool accepted = Check(url, QString(), kDnPattern)
                              .Check(QString::fromUtf8(row.account), row.password, errorText);
    EXPECT_EQ(row.accepted, accepted);
    EXPECT_EQ(QString::fromUtf8(row.errorText), errorText);
    // Any string contains the empty string, so without this condition the row with the empty
    // password would fail here. For the others, the error text must not give the password away.
    if (!row.password.isEmpty()) {
        EXPECT_FALSE(errorText.contains(row.password));
    }
    if (FServer != nullptr) {
        const QString log = FServer->Log().mid(logBefore);
        // A bind request the server accepted for processing, or one whose name it refused.
        static const QRegularExpression bindRequest(QStringLiteral(" BIND dn=| do_bind: "));
        // The index is -1 when neither form appears. Otherwise it is the position of the first
        // bind, which the StartTLS comparison below depends on.
        const qsizetype bind = log.indexOf(bindRequest);
        EXPECT_EQ(row.bindReachesServer, bind >= 0) << log.toStdString();
        if (bind >= 0 && row.peer == Peer::TrustedStartTls) {
            // This OID is the StartTLS extended operation. Its line has to come before the bind,
            // or the password would have crossed the connection in the clear.
            const qsizetype startTls = log.indexOf(QLatin1String(" EXT oid=1.3.6.1.4.1.1466.20037"));
            EXPECT_TRUE(startTls >= 0 && startTls < bind) << log.toStdString();
        }
    }
}

// A wrong password and an unknown account expect the same text, so the answer does not tell which
// accounts exist. The blank account still goes out, as uid=,ou=people,dc=example,dc=org, and the
// server refuses the name, hence a bind in the log. An empty password must stop earlier, because
// LDAP servers may take a name without a password as an anonymous bind and report success. The
// English texts come from the LDAP and TLS libraries or the server, so a library with other
// wording fails these rows.
INSTANTIATE_TEST_SUITE_P(
    Table, TLogonCheckLdap,
    ::testing::Values(
        LogonRow {"RightPasswordOverLdaps", Peer::TrustedLdaps, "alice", kPassword, true, "", true},
        LogonRow {"RightPasswordOverStartTls", Peer::TrustedStartTls, "alice", kPassword, true, "", true},
        LogonRow {"WrongPassword", Peer::TrustedLdaps, "alice", QStringLiteral("clave-ñ 1"), false,
                  "Invalid credentials", true},
        LogonRow {"UnknownAccount", Peer::TrustedLdaps, "bob", kPassword, false, "Invalid credentials", true},
        LogonRow {"BlankAccount", Peer::TrustedStartTls, "", kPassword, false, "Invalid DN syntax (invalid DN)", true},
        LogonRow {"EmptyPasswordNeverSent", Peer::TrustedLdaps, "alice", QString(), false, "La contraseña está vacía.",
                  false},
        LogonRow {"EscapedComma", Peer::TrustedLdaps, "smith, jr.", kPassword, true, "", true},
        LogonRow {"EscapedLeadingHash", Peer::TrustedLdaps, "#hash", kPassword, true, "", true},
        LogonRow {"EscapedPlusEqualsSemicolonAngles", Peer::TrustedLdaps, "a+b=c;d<e>", kPassword, true, "", true},
        LogonRow {"EscapedQuoteAndBackslash", Peer::TrustedLdaps, "q\"x\\y", kPassword, true, "", true},
        LogonRow {"AccentedAccount", Peer::TrustedStartTls, "josé", kPassword, true, "", true},
        LogonRow {"AccountCannotNameAnotherEntry", Peer::TrustedLdaps, "alice,ou=people", kPassword, false,
                  "Invalid credentials", true},
        LogonRow {"UntrustedCertificateOverLdaps", Peer::RogueLdaps, "alice", kPassword, false,
                  "Can't contact LDAP server (unknown error code)", false},
        LogonRow {"UntrustedCertificateOverStartTls", Peer::RogueStartTls, "alice", kPassword, false,
                  "Connect error (unknown error code)", false},
        LogonRow {"DirectoryWithoutTls", Peer::NoTlsStartTls, "alice", kPassword, false,
                  "Protocol error (unsupported extended operation)", false},
        LogonRow {"SilentDirectoryLdap", Peer::SilentLdap, "alice", kPassword, false, "Timed out", false},
        LogonRow {"SilentDirectoryLdaps", Peer::SilentLdaps, "alice", kPassword, false,
                  "Can't contact LDAP server (Error in the pull function.)", false}),
    [](const ::testing::TestParamInfo<LogonRow>& info) { return std::string(info.param.name); });

TEST_F(TLogonCheckLdapTest, UserPrincipalNameIsTheBindName)
{
    // slapd knows no user principal names: it refuses the name, which shows what reached it.
    const QString url = Url(Peer::TrustedLdaps);
    ASSERT_FALSE(url.isEmpty());
    const qsizetype logBefore = FServer->Log().size();
    QString errorText;
    EXPECT_FALSE(
        Check(url, QStringLiteral("example.org"), QString()).Check(QStringLiteral("alice"), kPassword, errorText));
    EXPECT_EQ(QStringLiteral("Invalid DN syntax (invalid DN)"), errorText);
    const QString log = FServer->Log().mid(logBefore);
    // The error text would be the same for any malformed name. The log line pins down the exact
    // one that was sent.
    EXPECT_TRUE(log.contains(QLatin1String("do_bind: invalid dn (alice@example.org)"))) << log.toStdString();
}

// The account part of the user-principal name is escaped as a DN value is: the name the
// directory saw (slapd refuses it as a DN and writes it in its log).
struct UpnRow {
    const char* name;
    // UTF-16 like QString, so the conversion in the test copies the code units as they are.
    std::u16string_view account;
    // The whole name as slapd logs it, suffix included; the test wraps it in the rest of the log
    // line.
    const char* seen;
    friend void PrintTo(const UpnRow& row, std::ostream* os) { *os << row.name; }
};

class TLogonCheckUpn : public TLogonCheckLdapTest, public ::testing::WithParamInterface<UpnRow> { };

TEST_P(TLogonCheckUpn, TheAccountIsEscapedAsInTheDnForm)
{
    const UpnRow& row = GetParam();
    const QString url = Url(Peer::TrustedLdaps);
    ASSERT_FALSE(url.isEmpty());
    const qsizetype logBefore = FServer->Log().size();
    QString errorText;
    EXPECT_FALSE(Check(url, QStringLiteral("example.org"), QString())
                     .Check(QStringView(row.account).toString(), kPassword, errorText));
    EXPECT_EQ(QStringLiteral("Invalid DN syntax (invalid DN)"), errorText);
    const QString log = FServer->Log().mid(logBefore);
    const QString seen = QStringLiteral("do_bind: invalid dn (%1)").arg(QString::fromUtf8(row.seen));
    EXPECT_TRUE(log.contains(seen)) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, TLogonCheckUpn,
                         ::testing::Values(UpnRow {"Comma", u"smith, jr.", R"(smith\, jr.@example.org)"},
                                           UpnRow {"PlusAndEquals", u"a+b=c", R"(a\+b\=c@example.org)"},
                                           UpnRow {"LeadingHash", u"#x", R"(\#x@example.org)"},
                                           UpnRow {"QuoteAndBackslash", u"q\"x\\y", R"(q\"x\\y@example.org)"}),
                         [](const ::testing::TestParamInfo<UpnRow>& info) { return std::string(info.param.name); });

// An account with a NUL or another control character is refused before any bind: "bob@evil.test"
// followed by a NUL must not bind as bob@evil.test, without the configured suffix.
struct ControlRow {
    const char* name;
    std::u16string_view account;
    bool withPattern;  // PATRON_DN, else SUFIJO_UPN
    friend void PrintTo(const ControlRow& row, std::ostream* os) { *os << row.name; }
};

class TLogonCheckControl : public TLogonCheckLdapTest, public ::testing::WithParamInterface<ControlRow> { };

TEST_P(TLogonCheckControl, RefusesTheAccountBeforeAnyBind)
{
    const ControlRow& row = GetParam();
    const QString url = Url(Peer::TrustedLdaps);
    ASSERT_FALSE(url.isEmpty());
    const qsizetype logBefore = FServer->Log().size();
    QString errorText;
    // The two name forms are built differently, so the rows are spread over both to show that
    // neither lets a control character through.
    const TLogonCheck check = row.withPattern ? Check(url, QString(), kDnPattern)
                                              : Check(url, QStringLiteral("example.org"), QString());
    EXPECT_FALSE(check.Check(QStringView(row.account).toString(), kPassword, errorText));
    EXPECT_EQ(QStringLiteral("La cuenta de Windows contiene un carácter de control."), errorText);
    const QString log = FServer->Log().mid(logBefore);
    EXPECT_FALSE(log.contains(QRegularExpression(QStringLiteral(" BIND dn=| do_bind: ")))) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, TLogonCheckControl,
    ::testing::Values(ControlRow {"NulWithUpn", std::u16string_view(u"bob@evil.test\0x", 15), false},
                      ControlRow {"NulWithPattern", std::u16string_view(u"alice\0x", 7), true},
                      ControlRow {"LineFeed", u"alice\nuid=bob", true},
                      ControlRow {"CarriageReturn", u"alice\r", false}, ControlRow {"Tab", u"ali\tce", true},
                      ControlRow {"Delete", u"alice\x7f", false}, ControlRow {"C1Control", u"alice\x85", true},
                      ControlRow {"LoneSurrogate", u"alice\xd800", false}),
    [](const ::testing::TestParamInfo<ControlRow>& info) { return std::string(info.param.name); });

TEST_F(TLogonCheckLdapTest, DnPatternWinsOverUserPrincipalName)
{
    const QString url = Url(Peer::TrustedLdaps);
    ASSERT_FALSE(url.isEmpty());
    QString errorText;
    EXPECT_TRUE(
        Check(url, QStringLiteral("example.org"), kDnPattern).Check(QStringLiteral("alice"), kPassword, errorText));
    EXPECT_EQ(QString(), errorText);
}

TEST_F(TLogonCheckLdapTest, SettingsFileNamesTheDirectory)
{
    const QString url = Url(Peer::TrustedLdaps);
    ASSERT_FALSE(url.isEmpty());
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    SavedVariable saved("VNMRUVEL_DRIVE_C");
    // Maps drive C to the temporary folder, so the file written below stands for
    // C:\VELKOR\Version\CNmRuvel.ini.
    qputenv("VNMRUVEL_DRIVE_C", drive.path().toUtf8());
    ASSERT_TRUE(QDir(drive.path()).mkpath(QStringLiteral("VELKOR/Version")));
    QFile ini(drive.filePath(QStringLiteral("VELKOR/Version/CNmRuvel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The two-argument arg fills both markers in one pass, so the %s of the pattern and anything
    // else in the values is left as it is.
    ini.write(QStringLiteral("[LOGON]\r\nDOMINIO=%1\r\nPATRON_DN=%2\r\n").arg(url, kDnPattern).toUtf8());
    // Closing flushes the text to disk; the check opens the file by itself and could otherwise
    // find it empty.
    ini.close();

    // Given no settings, it has to find the directory through the file, so the variable and the
    // file must be in place before this line.
    TLogonCheck check;
    check.SetTimeout(2);
    QString errorText;
    EXPECT_TRUE(check.Check(QStringLiteral("alice"), kPassword, errorText));
    EXPECT_EQ(QString(), errorText);
    // The same object is used again, and errorText goes from empty to the new failure.
    EXPECT_FALSE(check.Check(QStringLiteral("alice"), QStringLiteral("otra"), errorText));
    EXPECT_EQ(QStringLiteral("Invalid credentials"), errorText);
}

struct SettingRow {
    const char* name;
    const char* domain;
    const char* upnSuffix;
    const char* dnPattern;
    QString password;
    const char* errorText;
    friend void PrintTo(const SettingRow& row, std::ostream* os) { *os << row.name; }
};

// Needs no server and so derives from TestWithParam directly, without the preparation of the
// directories.
class TLogonCheckSetting : public ::testing::TestWithParam<SettingRow> { };

TEST_P(TLogonCheckSetting, RefusesBeforeReachingAnyDirectory)
{
    const SettingRow& row = GetParam();
    TLogonSettings settings;
    settings.Domain = QString::fromUtf8(row.domain);
    settings.UpnSuffix = QString::fromUtf8(row.upnSuffix);
    settings.DnPattern = QString::fromUtf8(row.dnPattern);
    QString errorText;
    // The full text is what shows that nothing was contacted: an attempt to connect would end in
    // an error of the LDAP library and not in one of these messages.
    EXPECT_FALSE(TLogonCheck(settings).Check(QStringLiteral("alice"), row.password, errorText));
    EXPECT_EQ(QString::fromUtf8(row.errorText), errorText);
}

// The LDAP library accepts several URLs separated by blanks, so a list has to be refused here even
// when every part is a valid address. In the last row the view's length of 7 covers Clave, the NUL
// and the x.
INSTANTIATE_TEST_SUITE_P(
    Table, TLogonCheckSetting,
    ::testing::Values(
        SettingRow {
            "WindowsDomainName", "EXAMPLE", "", "", kPassword,
            R"(El dominio de inicio de sesión "EXAMPLE" de C:\VELKOR\Version\CNmRuvel.ini no es "." ni una dirección ldap:// o ldaps://.)"},
        SettingRow {
            "OtherScheme", "ldapi:///", "", "", kPassword,
            R"(El dominio de inicio de sesión "ldapi:///" de C:\VELKOR\Version\CNmRuvel.ini no es "." ni una dirección ldap:// o ldaps://.)"},
        SettingRow {
            "SeveralUrls", "ldaps://127.0.0.1:1 ldap://127.0.0.1:2", "", "uid=%s,dc=example,dc=org", kPassword,
            R"(El dominio de inicio de sesión "ldaps://127.0.0.1:1 ldap://127.0.0.1:2" de C:\VELKOR\Version\CNmRuvel.ini no es "." ni una dirección ldap:// o ldaps://.)"},
        SettingRow {"NoBindNameForm", "ldaps://127.0.0.1:1", "", "", kPassword,
                    R"(Falta SUFIJO_UPN o PATRON_DN en la sección LOGON de C:\VELKOR\Version\CNmRuvel.ini.)"},
        SettingRow {"PatternWithoutPlaceholder", "ldaps://127.0.0.1:1", "", "uid=alice,dc=example,dc=org", kPassword,
                    R"(PATRON_DN de C:\VELKOR\Version\CNmRuvel.ini no contiene %s.)"},
        SettingRow {"EmptyPasswordWithUpn", "ldap://127.0.0.1:1", "example.org", "", QString(),
                    "La contraseña está vacía."},
        // PAM takes C strings: a password cut at its NUL is never checked.
        SettingRow {"PasswordWithNulOnThisMachine", ".", "", "", QStringView(u"Clave\0x", 7).toString(),
                    "La contraseña contiene un carácter nulo."}),
    [](const ::testing::TestParamInfo<SettingRow>& info) { return std::string(info.param.name); });

// The domain "." leads to PAM and not to a directory. PAM would read the account up to the NUL and
// see plain alice, so the refusal has to come first on this path as well.
TEST(TLogonCheckAccount, AControlCharacterIsRefusedBeforePamToo)
{
    TLogonSettings settings;
    settings.Domain = QStringLiteral(".");
    QString errorText;
    EXPECT_FALSE(TLogonCheck(settings).Check(QStringView(u"alice\0x", 7).toString(), kPassword, errorText));
    EXPECT_EQ(QStringLiteral("La cuenta de Windows contiene un carácter de control."), errorText);
}

struct EscapeRow {
    const char* name;
    std::u16string_view value;
    std::u16string_view escaped;
    friend void PrintTo(const EscapeRow& row, std::ostream* os) { *os << row.name; }
};

class TLogonCheckEscape : public ::testing::TestWithParam<EscapeRow> { };

TEST_P(TLogonCheckEscape, EscapesForADnValue)
{
    const EscapeRow& row = GetParam();
    EXPECT_EQ(QStringView(row.escaped).toString(), TLogonCheck::EscapeDnValue(QStringView(row.value).toString()));
}

// Position matters for two characters: # is escaped at the start only, so #a# gives \#a#, and a
// blank at either end only, as \20. A single blank is first and last at once and must still be
// escaped once. Check refuses an account with a NUL, but the function has its own answer for it,
// \00.
INSTANTIATE_TEST_SUITE_P(Table, TLogonCheckEscape,
                         ::testing::Values(EscapeRow {"Plain", u"alice", u"alice"}, EscapeRow {"Empty", u"", u""},
                                           EscapeRow {"Specials", u"a\"b+c,d;e<f>g\\h=i",
                                                      u"a\\\"b\\+c\\,d\\;e\\<f\\>g\\\\h\\=i"},
                                           EscapeRow {"LeadingHash", u"#a#", u"\\#a#"},
                                           EscapeRow {"LeadingAndTrailingBlank", u" a b ", u"\\20a b\\20"},
                                           EscapeRow {"SingleBlank", u" ", u"\\20"},
                                           EscapeRow {"Nul", std::u16string_view(u"a\0b", 3), u"a\\00b"},
                                           EscapeRow {"AccentsKept", u"josé peña", u"josé peña"}),
                         [](const ::testing::TestParamInfo<EscapeRow>& info) { return std::string(info.param.name); });

}  // namespace
