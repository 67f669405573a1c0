/*
 * Checks the memory layout of the strings that VnmSysAllocString returns, and how TIniFile finds
 * keys and falls back to defaults. The string test reads the raw bytes in front of the pointer and
 * compares them with what the length functions report. The settings test writes one file, closes
 * it and queries it through a single reader, then queries a path where no file exists.
 */
#include "platform/runtime/BSTR.h"
#include "platform/runtime/IniFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(BSTR, ByteCountBeforeTextAndNulAfter)
{
    const char16_t text[] = u"VNmRuvelBD.VNmRuvel";
    BSTR s = VnmSysAllocString(text);
    ASSERT_NE(nullptr, s);
    uint32_t prefix;
    // The prefix counts bytes and leaves out the terminator: 19 characters of two bytes give 38.
    // memcpy reads it without an aliasing cast to an integer pointer.
    std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(s) - 4, 4);
    EXPECT_EQ(19u * 2u, prefix);
    EXPECT_EQ(19u, VnmSysStringLen(s));
    EXPECT_EQ(38u, VnmSysStringByteLen(s));
    EXPECT_EQ(0, s[19]);
    EXPECT_EQ(0, std::memcmp(s, text, 38));
    VnmSysFreeString(s);
    // A null string has length 0, and freeing it is allowed.
    EXPECT_EQ(0u, VnmSysStringLen(nullptr));
    VnmSysFreeString(nullptr);
}

TEST(TIniFile, ReadsCaseInsensitivelyWithDefaults)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Textos.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; comment\r\n[Correo]\r\nservidor = smtp.example.test \r\nPORT=abc\r\nUSEASSL=S\r\nUSEAEXCHANGE=\r\n"
            "[OTRA]\r\nPORT=25\r\nWRAPS=18446744073709552616\r\nHEXWRAPS=0x10000000000000064\r\n");
    // Closing flushes QFile's buffer, so the reader sees the complete text.
    f.close();
    TIniFile ini(path);
    // The file has a blank after this value and writes the key in lower case; neither shows in the
    // result.
    EXPECT_EQ(QStringLiteral("smtp.example.test"), ini.ReadString("CORREO", "SERVIDOR", ""));
    EXPECT_EQ(0, ini.ReadInteger("CORREO", "PORT", 0));
    EXPECT_EQ(QStringLiteral("S"), ini.ReadString("correo", "useassl", "N"));
    // A key that is present but empty gives the empty text; the default is only for a missing key.
    EXPECT_EQ(QString(), ini.ReadString("CORREO", "USEAEXCHANGE", "N"));
    EXPECT_EQ(QStringLiteral("N"), ini.ReadString("CORREO", "MISSING", "N"));
    EXPECT_EQ(25, ini.ReadInteger("OTRA", "PORT", 0));
    // A number that no integer holds is not one: the default, not the number wrapped.
    EXPECT_EQ(587, ini.ReadInteger("OTRA", "WRAPS", 587));
    EXPECT_EQ(587, ini.ReadInteger("OTRA", "HEXWRAPS", 587));
    TIniFile missing(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(7, missing.ReadInteger("CORREO", "PORT", 7));
}

}  // namespace
