// The message without a server: body lines, address lists and the bytes GMime writes.

#include "platform/smtp/EIdException.h"
#include "platform/smtp/TIdMessage.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One text given as the body and the lines expected from it; name becomes the suffix of the test
// name.
struct BodyCase {
    const char* name;
    QString text;
    QStringList lines;
};

class BodyText : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyText, SplitsAtEveryKindOfLineBreak)
{
    TIdMessage message;
    message.SetBodyText(GetParam().text);
    EXPECT_EQ(GetParam().lines, message.Body());
}

// A carriage return followed by a line feed counts as one break, otherwise CrLf would give an
// empty line in the middle. Two such pairs in a row therefore keep exactly one empty line, and an
// empty text gives no line at all, not one empty line.
INSTANTIATE_TEST_SUITE_P(
    TIdMessage, BodyText,
    testing::Values(
        BodyCase{"CrLf", QStringLiteral("Señor:\r\nAprobado."), {QStringLiteral("Señor:"), QStringLiteral("Aprobado.")}},
        BodyCase{"LfAndCr", QStringLiteral("uno\ndos\rtres"), {QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")}},
        BodyCase{"EmptyLinesKept", QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        BodyCase{"BreakAtTheEndAddsNoLine", QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        BodyCase{"EmptyText", QString(), {}}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// addresses and names run in parallel: the entry at an index of one belongs to the same item as
// that of the other, with an empty name where the text gives none.
struct AddressCase {
    const char* name;
    QString text;
    QStringList addresses;
    QStringList names;
};

class AddressList : public testing::TestWithParam<AddressCase> {};

// Collects both parts of each item first and compares whole lists, so a wrong order or an extra
// item fails as well as a wrong value.
TEST_P(AddressList, TakesEveryAddressOfTheText)
{
    TIdEMailAddressList list;
    list.SetEMailAddresses(GetParam().text);
    QStringList addresses;
    QStringList names;
    for (const TIdEMailAddressItem& item : list.Items()) {
        addresses << item.Address();
        names << item.Name();
    }
    EXPECT_EQ(GetParam().addresses, addresses);
    EXPECT_EQ(GetParam().names, names);
    EXPECT_EQ(GetParam().addresses.size(), list.Count());
}

// The comma inside the quoted name does not split the address. Of a group only the members are
// kept and its own name is dropped. A text of blanks gives an empty list without an error.
INSTANTIATE_TEST_SUITE_P(
    TIdMessage, AddressList,
    testing::Values(
        AddressCase{"One", QStringLiteral("ana@empresa.test"), {QStringLiteral("ana@empresa.test")}, {QString()}},
        AddressCase{"TwoWithNames", QStringLiteral("ana@empresa.test, \"Núñez, José\" <jose@empresa.test>"),
                    {QStringLiteral("ana@empresa.test"), QStringLiteral("jose@empresa.test")},
                    {QString(), QStringLiteral("Núñez, José")}},
        AddressCase{"GroupMembers", QStringLiteral("Nómina: ana@empresa.test, luis@empresa.test;"),
                    {QStringLiteral("ana@empresa.test"), QStringLiteral("luis@empresa.test")}, {QString(), QString()}},
        AddressCase{"BlankText", QStringLiteral("   "), {}, {}}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// A text that is not blank but yields no address raises an error, and the address set before must
// still be there, so the list may be replaced only after the new text has been parsed.
TEST(TIdMessage, AddressTextWithoutAnyAddressFailsAndKeepsTheList)
{
    TIdEMailAddressList list;
    list.SetEMailAddresses(QStringLiteral("ana@empresa.test"));
    try {
        list.SetEMailAddresses(QStringLiteral("<ana b@x>"));
        FAIL() << "no error";
    } catch (const EIdException& error) {
        EXPECT_EQ(QStringLiteral("The text \"<ana b@x>\" holds no valid mail address."), error.Message());
    }
    EXPECT_EQ(1, list.Count());
}

// Sets only sender, recipient, subject and body; Date, Message-Id and the MIME headers are added
// while writing. A header for an unused field, such as an empty Cc, would make the list of names
// differ.
TEST(TIdMessage, WritesOnlyTheHeadersOfAPlainTextMessage)
{
    TIdMessage message;
    message.From().SetAddress(QStringLiteral("rrhh@empresa.test"));
    message.From().SetName(QStringLiteral("Recursos Humanos"));
    message.Recipients().SetEMailAddresses(QStringLiteral("ana@empresa.test"));
    message.SetSubject(QStringLiteral("Decisión"));
    message.SetBodyText(QStringLiteral("Año"));
    const QByteArray bytes = message.Serialize();

    // The first empty line ends the headers. The assertion stops the test if there is none, since
    // the index would then be -1 and the cut below would be meaningless.
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    ASSERT_GT(end, 0) << bytes.toStdString();
    QStringList names;
    // Takes what precedes the colon on each line. A header folded onto a second line would add a
    // false name here, so the values are kept short.
    for (const QByteArray& line : bytes.left(end).split('\n'))
        names << QString::fromLatin1(line.left(line.indexOf(':')));
    // Sorted because the order in which the headers are written does not matter here.
    names.sort();
    EXPECT_EQ((QStringList{"Content-Transfer-Encoding", "Content-Type", "Date", "From", "MIME-Version",
                           "Message-Id", "Subject", "To"}),
              names);
    // Every line must end in carriage return and line feed, as mail requires; two line feeds in a
    // row would show an empty line written without the return.
    EXPECT_FALSE(bytes.contains("\n\n")) << "bare line feeds in " << bytes.toStdString();
}

// The part after the break may still appear within the subject, but no line may begin with Bcc:,
// or the message would gain a recipient header that nobody set.
TEST(TIdMessage, LineBreakInTheSubjectStartsNoHeader)
{
    TIdMessage message;
    message.Recipients().SetEMailAddresses(QStringLiteral("ana@empresa.test"));
    message.SetSubject(QStringLiteral("Hola\r\nBcc: otro@fuera.test"));
    const QByteArray bytes = message.Serialize();
    EXPECT_FALSE(bytes.contains("\nBcc:")) << bytes.toStdString();
}

} // namespace
