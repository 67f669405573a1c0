/*
 * Checks the text file that the mail log is written with: Windows-1252 bytes, CR LF after each
 * line, and file access for the owner only. The encoding is tested on its own through a table of
 * texts and expected bytes. The other tests open a file in a temporary folder, write lines, close
 * it and read the raw bytes back, so what is compared is the disk content. The failure tests
 * expect EInOutError, from the constructor when the file cannot be opened and from WriteLine when
 * the disk refuses the data.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/system/TAnsiTextFile.h"

#include "support/QtPrinters.h"
#include "support/ScopedUmask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns a marker for a file that cannot be opened, so that it is not taken for an empty one,
// which some tests expect.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct EncodingRow {
    const char* name;
    const char16_t* text;
    QByteArray bytes;
    friend void PrintTo(const EncodingRow& row, std::ostream* os) { *os << row.name; }
};

class TAnsiTextFileEncoding : public ::testing::TestWithParam<EncodingRow> { };

TEST_P(TAnsiTextFileEncoding, EncodesInWindows1252)
{
    const EncodingRow& row = GetParam();
    // Compared as spaced hex, so a failure shows which byte differs even where the bytes are not
    // printable text.
    EXPECT_EQ(row.bytes.toHex(' '), TAnsiTextFile::Encode(QString::fromUtf16(row.text)).toHex(' '));
}

// What has no place in the code page becomes "?", one per character and not per UTF-16 unit:
// U+1F600 takes two units but gives one mark. The codes 81 and 9D are unassigned in Windows-1252,
// so those control characters are replaced too. fromHex skips the space inside the long row.
INSTANTIATE_TEST_SUITE_P(
    Table, TAnsiTextFileEncoding,
    ::testing::Values(EncodingRow {"Ascii", u"Correo Enviado Exitosamente", QByteArray("Correo Enviado Exitosamente")},
                      EncodingRow {"SpanishLetters", u"áéíóúñÑü¿¡", QByteArray::fromHex("e1e9edf3faf1d1fcbfa1")},
                      EncodingRow {"Latin1Range", u"\u00a0°ÿ", QByteArray::fromHex("a0b0ff")},
                      EncodingRow {"TableBetween80And9F", u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ",
                                   QByteArray::fromHex("808283848586878889 8a8b8c8e9192939495969798999a9b9c9e9f")},
                      EncodingRow {"UnmappableLetter", u"Ā", QByteArray("?")},
                      EncodingRow {"UnmappableIdeograph", u"a中b", QByteArray("a?b")},
                      EncodingRow {"CharacterOutsideBmpIsOneQuestionMark", u"x\U0001F600y", QByteArray("x?y")},
                      EncodingRow {"C1ControlCharacter", u"\u0081\u009d", QByteArray("??")},
                      EncodingRow {"Empty", u"", QByteArray()}),
    [](const ::testing::TestParamInfo<EncodingRow>& info) { return std::string(info.param.name); });

class TAnsiTextFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
    QTemporaryDir FFolder;
};

TEST_F(TAnsiTextFileTest, WritesLinesInTheAnsiCodePageWithCrLf)
{
    const QString path = FFolder.filePath(QStringLiteral("MailLog.txt"));
    TAnsiTextFile log(path);
    log.WriteLine(QStringLiteral("Problemas Enviando Correo : Conexión rechazada"));
    log.WriteLine(QStringLiteral("año €"));
    log.Close();
    // A hex escape in a literal ends at the first character that is no hex digit; the "n" after
    // \xf3 and the "o" after \xf1 do that here.
    EXPECT_EQ(QByteArray("Problemas Enviando Correo : Conexi\xf3n rechazada\r\na\xf1o \x80\r\n").toHex(' '),
              ReadAll(path).toHex(' '));
}

TEST_F(TAnsiTextFileTest, EmptiesAnExistingFile)
{
    const QString path = FFolder.filePath(QStringLiteral("MailLog.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new content on purpose. The new line takes 29 bytes, 27 of text and 2 for CR
    // LF, so without truncation 4067 old bytes would remain behind it.
    old.write(QByteArray(4096, 'x'));
    old.close();

    TAnsiTextFile log(path);
    log.WriteLine(QStringLiteral("Correo Enviado Exitosamente"));
    log.Close();
    EXPECT_EQ(QByteArray("Correo Enviado Exitosamente\r\n"), ReadAll(path));
}

TEST_F(TAnsiTextFileTest, OpeningCreatesAnEmptyFile)
{
    const QString path = FFolder.filePath(QStringLiteral("MailLog.txt"));
    {
        // Nothing is written and Close is not called: the file has to exist through opening alone,
        // and the destructor ends the use of it.
        TAnsiTextFile log(path);
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QByteArray(), ReadAll(path));
}

TEST_F(TAnsiTextFileTest, MissingFolderRaisesInOutErrorAndIsNotCreated)
{
    const QString folder = FFolder.filePath(QStringLiteral("Velkor/Duvo/nm/wrk"));
    const QString path = folder + QStringLiteral("/MailLog.txt");
    try {
        TAnsiTextFile log(path);
        ADD_FAILURE() << "opened " << path.toStdString();
    } catch (const EInOutError& e) {
        EXPECT_EQ(
            QStringLiteral("No se puede abrir el archivo \"%1\" para escribir: No such file or directory").arg(path),
            e.Message());
    }
    // Looks at the topmost missing folder, so even a partly created path would be noticed.
    EXPECT_FALSE(QDir(FFolder.filePath(QStringLiteral("Velkor"))).exists());
}

TEST_F(TAnsiTextFileTest, AFolderInPlaceOfTheFileRaisesInOutError)
{
    const QString path = FFolder.filePath(QStringLiteral("MailLog.txt"));
    // mkpath makes a directory with the very name the log wants to use.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(TAnsiTextFile log(path), EInOutError);
}

TEST_F(TAnsiTextFileTest, FailedWriteRaisesInOutError)
{
    // /dev/full accepts the open and refuses every write, as a full disk does.
    TAnsiTextFile log(QStringLiteral("/dev/full"));
    try {
        // The error has to come from this call. If the line waited in a buffer until Close, the
        // caller would take it as written.
        log.WriteLine(QStringLiteral("Correo Enviado Exitosamente"));
        ADD_FAILURE() << "the write was accepted";
    } catch (const EInOutError& e) {
        EXPECT_EQ(QStringLiteral("No se puede escribir en el archivo \"/dev/full\": No space left on device"),
                  e.Message());
    }
}

// The mail log names the employees: only its owner reads it, whatever the umask, also when an
// older log of another mode was there.
TEST_F(TAnsiTextFileTest, LogIsTheOwnersOnlyUnderUmask022)
{
    ScopedUmask mask(022);
    const QString fresh = FFolder.filePath(QStringLiteral("MailLog.txt"));
    const QString older = FFolder.filePath(QStringLiteral("Anterior.txt"));
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("antes");
    }
    // Confirms the starting point: a new file asks for 0666, and umask 022 takes the group and
    // other write bits away, which leaves 0644.
    ASSERT_EQ(QStringLiteral("0644"), FileMode(older));
    // The fresh path tests the mode given at creation, the older one that an existing 0644 is
    // narrowed to 0600 and that its old text is gone.
    for (const QString& path : {fresh, older}) {
        TAnsiTextFile log(path);
        log.WriteLine(QStringLiteral("Correo Enviado Exitosamente"));
        log.Close();
        EXPECT_EQ(QStringLiteral("0600"), FileMode(path)) << path.toStdString();
        EXPECT_EQ(QByteArray("Correo Enviado Exitosamente\r\n"), ReadAll(path));
    }
}

}  // namespace
