// Windows-1252, the code page of the settings files and of the text files the module writes:
// what one writes, the other reads back.

#include "platform/runtime/AnsiCodePage.h"
#include "platform/runtime/IniFiles.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Qt has the code page through ICU; without it there is no Windows-1252 to read or write.
TEST(AnsiCodePage, QtHasTheCodec)
{
    // isValid() is false when Qt finds no converter for the name. Both directions are asked, since
    // the tests below decode and encode.
    EXPECT_TRUE(QStringDecoder("windows-1252").isValid());
    EXPECT_TRUE(QStringEncoder("windows-1252").isValid());
}

TEST(AnsiCodePage, EveryCharacterOfTheCodePageComesBackAsWritten)
{
    QByteArray bytes;
    // The loop skips 0x7F, the delete control, and 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which
    // Windows-1252 assigns to no character.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) bytes.append(char(b));
    const QString text = FromAnsi(bytes);
    EXPECT_EQ(bytes.size(), text.size());
    // Bytes 0x20 to 0x7E fill indexes 0 to 94, so index 95 (0x7F - 0x20) holds the character of
    // 0x80. The 32 codes 0x80 to 0x9F less the five skipped give 27.
    EXPECT_EQ(QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"), text.mid(0x7F - 0x20, 27));
    // All six skipped bytes lie below 0xF1, so its index is 209 - 6 = 203.
    EXPECT_EQ(QStringLiteral("ñ"), text.mid(0xF1 - 0x20 - 6, 1));
    EXPECT_EQ(bytes.toHex(' '), ToAnsi(text).toHex(' '));
}

// Gives an empty path when the open or the write fails, which callers assert on before reading.
// The file is closed on return, so its bytes are on disk for the reader, and it lasts only as long
// as the caller's directory object.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("Textos.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return path;
}

struct IniTextCase {
    const char* name;
    QByteArray bytes;  // the value's bytes in the file
    const char* value;  // as read
    friend void PrintTo(const IniTextCase& c, std::ostream* os) { *os << c.name; }
};

class IniText : public ::testing::TestWithParam<IniTextCase> { };

TEST_P(IniText, IsReadInWindows1252UnlessTheFileIsUtf8)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "[Correo]\r\nASUNTO=" + GetParam().bytes + "\r\n");
    ASSERT_FALSE(path.isEmpty());
    // The default "?" is no case's expected value, so a key that isn't found fails the test.
    EXPECT_EQ(QString::fromUtf8(GetParam().value), TIniFile(path).ReadString("CORREO", "ASUNTO", "?"));
}

// The literal "a\x81" is split before "b" because a hex escape takes every hex digit that follows
// it, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Values, IniText,
    ::testing::Values(
        IniTextCase {"EuroAndEnye", QByteArray("Pago de \x80 1.000 del a\xf1o"), "Pago de € 1.000 del año"},
        IniTextCase {"QuotesAndCaron", QByteArray("\x93Se\xf1or\x94 \x8a\x9a \x85"), "“Señor” Šš …"},
        IniTextCase {"OpenByteIsItsControlCharacter",
                     QByteArray("a\x81"
                                "b"),
                     "a\xc2\x81"
                     "b"},
        IniTextCase {"Utf8File", QByteArray("Pago de \xe2\x82\xac 1.000 del a\xc3\xb1o"), "Pago de € 1.000 del año"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnsiCodePage, WhatATextFileHoldsTheSettingsReaderReadsBack)
{
    QTemporaryDir dir;
    const QString value = QStringLiteral("Señor “Núñez”: € 1.500 — Œuvre");
    // The whole file goes through ToAnsi. The ñ becomes the single byte 0xF1 followed by "o",
    // which is not valid UTF-8, so the reader has to take the Windows-1252 path.
    const QString path = WriteFile(dir, ToAnsi(QStringLiteral("[Correo]\r\nFIRMA=") + value + QStringLiteral("\r\n")));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(value, TIniFile(path).ReadString("CORREO", "FIRMA", "?"));
}

}  // namespace
