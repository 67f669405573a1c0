// The message without a server: body lines, address lists and the bytes GMime writes.

#include "platform/smtp/EIdException.h"
#include "platform/smtp/TIdMessage.h"
#include "support/FixedClock.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct BodyCase {
    const char* name;
    QString text;
    QStringList lines;
};

class BodyText : public testing::TestWithParam<BodyCase> { };

TEST_P(BodyText, SplitsAtEveryKindOfLineBreak)
{
    TIdMessage message;
    // Runs on a new message, so the lines compared come from this call alone.
    message.SetBodyText(GetParam().text);
    EXPECT_EQ(GetParam().lines, message.Body());
}

// CR LF counts as one break, otherwise the first row would gain an empty line between its two. Two
// breaks in a row do leave an empty line, but a break at the very end adds none, and empty text
// gives no lines rather than one empty line.
INSTANTIATE_TEST_SUITE_P(
    TIdMessage, BodyText,
    testing::Values(
        BodyCase {
            "CrLf", QStringLiteral("Señor:\r\nAprobado."), {QStringLiteral("Señor:"), QStringLiteral("Aprobado.")}},
        BodyCase {"LfAndCr",
                  QStringLiteral("uno\ndos\rtres"),
                  {QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")}},
        BodyCase {
            "EmptyLinesKept", QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        BodyCase {"BreakAtTheEndAddsNoLine", QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        BodyCase {"EmptyText", QString(), {}}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// The two lists run in parallel: names[i] belongs to addresses[i], with an empty string where the
// text gives no name.
struct AddressCase {
    const char* name;
    QString text;
    QStringList addresses;
    QStringList names;
};

class AddressList : public testing::TestWithParam<AddressCase> { };

TEST_P(AddressList, TakesEveryAddressOfTheText)
{
    TIdEMailAddressList list;
    list.SetEMailAddresses(GetParam().text);
    QStringList addresses;
    QStringList names;
    // Collects both parts in list order, so the comparisons below check the order of the
    // recipients as well as their content.
    for (const TIdEMailAddressItem& item : list.Items()) {
        addresses << item.Address();
        names << item.Name();
    }
    EXPECT_EQ(GetParam().addresses, addresses);
    EXPECT_EQ(GetParam().names, names);
    EXPECT_EQ(GetParam().addresses.size(), list.Count());
}

// Quotes shield a name: the comma, the at sign and the semicolon inside them neither split the
// list nor count as an address, and the quotes themselves are dropped. Empty pieces between commas
// are skipped when addresses stand around them. Blank text is accepted and gives an empty list,
// unlike the text of commas alone in the refused table.
INSTANTIATE_TEST_SUITE_P(
    TIdMessage, AddressList,
    testing::Values(
        AddressCase {"One", QStringLiteral("ana@empresa.test"), {QStringLiteral("ana@empresa.test")}, {QString()}},
        AddressCase {"TwoWithNames",
                     QStringLiteral("ana@empresa.test, \"Núñez, José\" <jose@empresa.test>"),
                     {QStringLiteral("ana@empresa.test"), QStringLiteral("jose@empresa.test")},
                     {QString(), QStringLiteral("Núñez, José")}},
        AddressCase {"BlankText", QStringLiteral("   "), {}, {}},
        AddressCase {"AngleBracketsWithoutName",
                     QStringLiteral("<ana@empresa.test>"),
                     {QStringLiteral("ana@empresa.test")},
                     {QString()}},
        AddressCase {"StrayCommas",
                     QStringLiteral("ana@empresa.test, ,luis@empresa.test,"),
                     {QStringLiteral("ana@empresa.test"), QStringLiteral("luis@empresa.test")},
                     {QString(), QString()}},
        AddressCase {"QuotedNameWithAtAndSemicolon",
                     QStringLiteral("\"ana@casa; Pérez\" <ana@empresa.test>"),
                     {QStringLiteral("ana@empresa.test")},
                     {QStringLiteral("ana@casa; Pérez")}},
        AddressCase {
            "DomainLiteral", QStringLiteral("ana@[192.0.2.1]"), {QStringLiteral("ana@[192.0.2.1]")}, {QString()}}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// What is not a list of plain addresses fails whole: no recipient is taken from it, and the list
// keeps what it held.
struct RefusedCase {
    const char* name;
    QString text;
    QString message;
    // GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedAddressList : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedAddressList, FailsAndKeepsTheList)
{
    TIdEMailAddressList list;
    // Fills the list first; on an empty list, keeping the old content and clearing it would look
    // the same.
    list.SetEMailAddresses(QStringLiteral("antes@empresa.test"));
    try {
        list.SetEMailAddresses(GetParam().text);
        // Does not return, so the checks on the kept content run even when the error is missing.
        ADD_FAILURE() << "no error";
    } catch (const EIdException& error) {
        EXPECT_EQ(GetParam().message, error.Message());
    }
    // Stops the test on a wrong count, because the next line reads the first item.
    ASSERT_EQ(1, list.Count());
    EXPECT_EQ(QStringLiteral("antes@empresa.test"), list.Items()[0].Address());
}

// Expected message when one piece of the text is at fault; item is that piece as the message
// quotes it. Both values go into a single arg() call, so a "%2" inside text would not be replaced
// by mistake.
QString NotPlain(const QString& text, const QString& item)
{
    return QStringLiteral("El texto \"%1\" no es una lista de direcciones de correo simples: \"%2\".").arg(text, item);
}

// Expected message when the text as a whole yields no address; it names no single piece.
QString NoAddress(const QString& text)
{
    return QStringLiteral("El texto \"%1\" no contiene ninguna dirección de correo válida.").arg(text);
}

// Expected message for control characters. It quotes the text with runs of white space reduced to
// one blank, so CR LF becomes a single blank and the message stays on one line; a NUL is not white
// space and remains.
QString ControlCharacter(const QString& simplified)
{
    return QStringLiteral("La lista de direcciones \"%1\" contiene un carácter de control.").arg(simplified);
}

// The first four rows hold a control character and get that message whatever else is wrong with
// them. A valid neighbour does not rescue a bad piece: in "nadie, ana@x" the word without an at
// sign refuses the whole text. The quoted piece is not always what stands between two commas: for
// the stray closing bracket and the unclosed quote it is the entire text. Semicolons do not
// separate addresses, and the group syntax with a colon is refused even though its members are
// valid.
INSTANTIATE_TEST_SUITE_P(
    TIdMessage, RefusedAddressList,
    testing::Values(
        RefusedCase {"BccAfterALineBreak", QStringLiteral("emp@x\r\nBcc: evil@y"),
                     ControlCharacter(QStringLiteral("emp@x Bcc: evil@y"))},
        RefusedCase {"LineFeedAlone", QStringLiteral("emp@x\nevil@y"),
                     ControlCharacter(QStringLiteral("emp@x evil@y"))},
        RefusedCase {"Nul", QStringView(u"emp@x\0evil@y", 13).toString(),
                     ControlCharacter(QStringView(u"emp@x\0evil@y", 13).toString())},
        RefusedCase {"Tab", QStringLiteral("emp@x,\tevil@y"), ControlCharacter(QStringLiteral("emp@x, evil@y"))},
        RefusedCase {"HeaderLikeWithoutLineBreak", QStringLiteral("emp@x Bcc: evil@y"),
                     NoAddress(QStringLiteral("emp@x Bcc: evil@y"))},
        RefusedCase {"HeaderLikeAfterAComma", QStringLiteral("emp@x, Bcc: evil@y"),
                     NotPlain(QStringLiteral("emp@x, Bcc: evil@y"), QStringLiteral("Bcc: evil@y"))},
        RefusedCase {"Group", QStringLiteral("Nómina: ana@empresa.test, luis@empresa.test;"),
                     NoAddress(QStringLiteral("Nómina: ana@empresa.test, luis@empresa.test;"))},
        RefusedCase {"TwoAddressesWithoutComma", QStringLiteral("ana@x luis@y"),
                     NoAddress(QStringLiteral("ana@x luis@y"))},
        RefusedCase {"SemicolonSeparated", QStringLiteral("ana@x;luis@y"), NoAddress(QStringLiteral("ana@x;luis@y"))},
        RefusedCase {"WordWithoutAt", QStringLiteral("nadie, ana@x"),
                     NotPlain(QStringLiteral("nadie, ana@x"), QStringLiteral("nadie"))},
        RefusedCase {"TwoAts", QStringLiteral("ana@x@y"), NoAddress(QStringLiteral("ana@x@y"))},
        RefusedCase {"TrailingWord", QStringLiteral("ana@x ana"), NoAddress(QStringLiteral("ana@x ana"))},
        RefusedCase {"Comment", QStringLiteral("ana@x (casa)"), NoAddress(QStringLiteral("ana@x (casa)"))},
        RefusedCase {"UnquotedNameWithAt", QStringLiteral("ana@x <luis@y>"),
                     NoAddress(QStringLiteral("ana@x <luis@y>"))},
        RefusedCase {"UnclosedBracket", QStringLiteral("Ana <ana@x"),
                     NotPlain(QStringLiteral("Ana <ana@x"), QStringLiteral("Ana <ana@x"))},
        RefusedCase {"StrayClosingBracket", QStringLiteral("luis@y, ana@x>"),
                     NotPlain(QStringLiteral("luis@y, ana@x>"), QStringLiteral("luis@y, ana@x>"))},
        RefusedCase {"UnclosedQuote", QStringLiteral("\"Ana <ana@x>"),
                     NotPlain(QStringLiteral("\"Ana <ana@x>"), QStringLiteral("\"Ana <ana@x>"))},
        RefusedCase {"OnlyCommas", QStringLiteral(" , ,"), NoAddress(QStringLiteral(" , ,"))}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(TIdMessage, AddressTextWithoutAnyAddressFailsAndKeepsTheList)
{
    TIdEMailAddressList list;
    list.SetEMailAddresses(QStringLiteral("ana@empresa.test"));
    try {
        // The blank inside the brackets spoils the only candidate, so nothing in the text counts
        // as an address.
        list.SetEMailAddresses(QStringLiteral("<ana b@x>"));
        FAIL() << "no error";
    } catch (const EIdException& error) {
        EXPECT_EQ(QStringLiteral("El texto \"<ana b@x>\" no contiene ninguna dirección de correo válida."),
                  error.Message());
    }
    EXPECT_EQ(1, list.Count());
}

TEST(TIdMessage, WritesOnlyTheHeadersOfAPlainTextMessage)
{
    TIdMessage message;
    message.From().SetAddress(QStringLiteral("rrhh@empresa.test"));
    message.From().SetName(QStringLiteral("Recursos Humanos"));
    message.Recipients().SetEMailAddresses(QStringLiteral("ana@empresa.test"));
    message.SetSubject(QStringLiteral("Decisión"));
    message.SetBodyText(QStringLiteral("Año"));
    const QByteArray bytes = message.Serialize();

    // The first empty line separates the headers from the body; the assertion also stops the test
    // when there is none, since indexOf then gives -1.
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    ASSERT_GT(end, 0) << bytes.toStdString();
    QStringList names;
    // Takes what stands before the colon on each line. A folded header would add its continuation
    // line as a further name, so the values in this test have to stay short.
    for (const QByteArray& line : bytes.left(end).split('\n'))
        names << QString::fromLatin1(line.left(line.indexOf(':')));
    // Sorting leaves the order of the headers out of the test. The order is by character code,
    // which puts "MIME-Version" before "Message-Id".
    names.sort();
    // The comparison is exact, so an additional header fails the test just as a missing one does.
    EXPECT_EQ((QStringList {"Content-Transfer-Encoding", "Content-Type", "Date", "From", "MIME-Version", "Message-Id",
                            "Subject", "To"}),
              names);
    // With CR LF endings an empty line reads "\n\r\n", so two line feeds side by side can only
    // come from bare ones.
    EXPECT_FALSE(bytes.contains("\n\n")) << "bare line feeds in " << bytes.toStdString();
}

TEST(TIdMessage, IsDatedByTheClockInLocalTime)
{
    // Built without a time zone, so it is local time, and the expected offset below depends on the
    // machine that runs the test.
    const QDateTime moment(QDate(2026, 12, 27), QTime(13, 5, 9));
    const FixedClock clock(moment);
    TIdMessage message;
    message.Recipients().SetEMailAddresses(QStringLiteral("ana@empresa.test"));
    const QByteArray bytes = message.Serialize();
    // In minutes, negative west of Greenwich: five hours behind UTC gives -300.
    const int offset = moment.offsetFromUtc() / 60;
    // Builds the zone as sign, two digits of hours and two of minutes: -300 gives "-0500" and 330
    // gives "+0530". The sign is written once in front, so abs() keeps a second minus out of the
    // digits.
    const QByteArray zone = QByteArray(offset < 0 ? "-" : "+")
        + QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0')
        + QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0');
    // Gathers all the Date lines, so the comparison also proves that there is exactly one.
    QByteArrayList dates;
    for (const QByteArray& line : bytes.split('\n'))
        if (line.startsWith("Date:")) dates << line.trimmed();
    EXPECT_EQ(QByteArrayList {"Date: Sun, 27 Dec 2026 13:05:09 " + zone}, dates);
}

TEST(TIdMessage, LineBreakInTheSubjectStartsNoHeader)
{
    TIdMessage message;
    message.Recipients().SetEMailAddresses(QStringLiteral("ana@empresa.test"));
    // The break is followed by text shaped like a header, which would add a hidden recipient if it
    // were written as it stands.
    message.SetSubject(QStringLiteral("Hola\r\nBcc: otro@fuera.test"));
    const QByteArray bytes = message.Serialize();
    // Looks for Bcc at the start of a line only; the same words may remain inside the subject.
    EXPECT_FALSE(bytes.contains("\nBcc:")) << bytes.toStdString();
}

}  // namespace
