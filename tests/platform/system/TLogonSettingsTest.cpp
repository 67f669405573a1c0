/*
 * Checks how TLogonSettings turns an ini file into a domain, a suffix and a DN pattern. A test
 * writes its file into a temporary folder and reads it with ReadFile, or with Read where finding
 * the file is the point. When the file gives no domain, the result must be ".", the local machine.
 */
#include "platform/system/TLogonSettings.h"

#include "SavedVariable.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class TLogonSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }

    // Creates the missing folders and returns the full path, ready for ReadFile. The file is
    // closed when the function returns, so a reader finds the whole content.
    QString WriteIni(const QString& relative, const QByteArray& content)
    {
        const QString path = FFolder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir FFolder;
};

TEST_F(TLogonSettingsTest, MissingFileMeansTheLocalMachine)
{
    const TLogonSettings settings = TLogonSettings::ReadFile(FFolder.filePath(QStringLiteral("CNmRuvel.ini")));
    EXPECT_EQ(QStringLiteral("."), settings.Domain);
    EXPECT_EQ(QString(), settings.UpnSuffix);
    EXPECT_EQ(QString(), settings.DnPattern);
}

TEST_F(TLogonSettingsTest, MissingOrEmptyKeyMeansTheLocalMachine)
{
    // Three ways of giving no domain: the key is absent, its value is empty, or it stands in
    // another section.
    EXPECT_EQ(QStringLiteral("."),
              TLogonSettings::ReadFile(WriteIni(QStringLiteral("a.ini"), "[LOGON]\nSUFIJO_UPN=example.org\n")).Domain);
    EXPECT_EQ(QStringLiteral("."),
              TLogonSettings::ReadFile(WriteIni(QStringLiteral("b.ini"), "[LOGON]\nDOMINIO=\n")).Domain);
    EXPECT_EQ(QStringLiteral("."),
              TLogonSettings::ReadFile(WriteIni(QStringLiteral("c.ini"), "[OTRA]\nDOMINIO=ldaps://x\n")).Domain);
}

TEST_F(TLogonSettingsTest, ReadsTheLogonSectionAsWindowsDoes)
{
    // The byte order mark, the blanks, the letter case and the quotes must not matter, and the
    // DOMINIO of the earlier section must not be taken. The backslash before the comma has to
    // survive, as it belongs to the DN.
    const QString path = WriteIni(QStringLiteral("CNmRuvel.ini"),
                                  "\xEF\xBB\xBF; domain of the credential dialog\r\n"
                                  "[CORREO]\r\nDOMINIO=ldap://wrong.example\r\n"
                                  "[ logon ]\r\n"
                                  " dominio = ldaps://dc1.example.org:636 \r\n"
                                  "Sufijo_Upn=\"example.org\"\r\n"
                                  "PATRON_DN=uid=%s,ou=Gente Ñ\\,x,dc=example,dc=org\r\n");
    const TLogonSettings settings = TLogonSettings::ReadFile(path);
    EXPECT_EQ(QStringLiteral("ldaps://dc1.example.org:636"), settings.Domain);
    EXPECT_EQ(QStringLiteral("example.org"), settings.UpnSuffix);
    EXPECT_EQ(QStringLiteral("uid=%s,ou=Gente Ñ\\,x,dc=example,dc=org"), settings.DnPattern);
}

TEST_F(TLogonSettingsTest, ReadFindsTheFileUnderTheMappedDriveInAnyCase)
{
    SavedVariable drive("VNMRUVEL_DRIVE_C");
    qputenv("VNMRUVEL_DRIVE_C", FFolder.path().toUtf8());
    // No part of this path matches the case of the expected name, while FileName keeps its Windows
    // spelling.
    WriteIni(QStringLiteral("velkor/VERSION/cnmruvel.INI"), "[LOGON]\nDOMINIO=ldap://127.0.0.1:1\n");
    EXPECT_EQ(QStringLiteral("C:\\VELKOR\\Version\\CNmRuvel.ini"), TLogonSettings::FileName());
    EXPECT_EQ(QStringLiteral("ldap://127.0.0.1:1"), TLogonSettings::Read().Domain);
}

}  // namespace
