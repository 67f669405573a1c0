// The extra-parameter tokenizer: text in, list and the "AND" item out.

#include "host/CNmRuvel.h"
#include "platform/suite/Ugnnorma.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds texts to SepararParametros and checks its two results, the list in gSlParams and the "AND"
// item in gStParHpv. The second global is both the input and an output: the text goes in through
// it and is replaced by the "AND" item, or by an empty text when there is none. The list outlives
// the call, so each test has to delete it and set the pointer back to null, or the next test would
// start with old contents.
struct TokenCase {
    const char* name;
    const char16_t* text;
    QStringList items;
    const char16_t* hpv;
};
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostTokenizer : public ::testing::TestWithParam<TokenCase> {
protected:
    // Runs also when an ASSERT has ended the test body early, so the list is released on that path
    // too.
    void TearDown() override
    {
        delete gSlParams;
        gSlParams = nullptr;
    }
};

TEST_P(HostTokenizer, SplitsTheText)
{
    // The old item is in no row's expected list, so a call that appended to the earlier contents
    // instead of replacing them would fail.
    gSlParams = new TStringList {QStringLiteral("de antes")};
    gStParHpv = QString::fromUtf16(GetParam().text);
    SepararParametros(gStParHpv);
    ASSERT_NE(gSlParams, nullptr);
    EXPECT_EQ(gSlParams->List(), GetParam().items);
    EXPECT_EQ(gStParHpv, QString::fromUtf16(GetParam().hpv));
}

// The rows fix these rules: an item that begins with "and" in any case leaves the list, even a
// word such as ANDES, and the first one is kept. A quoted phrase is one item, so an "AND" item can
// hold blanks. In x"AND y" the quote ends the word x, and the phrase AND y goes to gStParHpv. An
// unclosed quote gives an empty item, and the text after it is split as plain words.
INSTANTIATE_TEST_SUITE_P(
    Host, HostTokenizer,
    ::testing::Values(
        TokenCase {"OneWord", u"uno", {"uno"}, u""},
        TokenCase {"RunsOfBlanks", u"uno   dos  tres", {"uno", "dos", "tres"}, u""},
        TokenCase {"TrailingBlanks", u"uno dos   ", {"uno", "dos"}, u""},
        TokenCase {"LeadingBlankGivesAnEmptyFirstItem", u" uno dos", {"", "uno", "dos"}, u""},
        TokenCase {"LeadingBlanksGiveOneEmptyItem", u"   uno", {"", "uno"}, u""},
        TokenCase {"TabInsideAWordStays", u"uno\tdos tres", {"uno\tdos", "tres"}, u""},
        TokenCase {"TabsAtTheEndsOfAWordAreTrimmed", u"\tuno\t dos\t", {"uno", "dos"}, u""},
        TokenCase {"ControlCharactersAtTheEnds", u"\x01uno\x02", {"uno"}, u""},
        TokenCase {"QuotedPhraseTrimmedWithInnerBlanks", u"\"  dos  tres \" cuatro", {"dos  tres", "cuatro"}, u""},
        TokenCase {"PhraseAfterAWord", u"uno \"dos tres\"", {"uno", "dos tres"}, u""},
        TokenCase {"TwoQuotesGiveAnEmptyItem", u"\"\" uno", {"", "uno"}, u""},
        TokenCase {"UnclosedQuoteGivesAnEmptyItemThenTheWords", u"\"uno dos", {"", "uno", "dos"}, u""},
        TokenCase {"AndWordInSmallLetters", u"uno and dos", {"uno", "dos"}, u"and"},
        TokenCase {"AndWithMixedCaseKeepsItsCase", u"x aNd=1", {"x"}, u"aNd=1"},
        TokenCase {"WordBeginningWithAnd", u"ANDES quito", {"quito"}, u"ANDES"},
        TokenCase {"TwoAndItemsTheEarlierWins", u"AND1 uno and2", {"uno"}, u"AND1"},
        TokenCase {"OnlyAQuotedAndPhrase", u"\"AND COD_EMPR = 1\"", {}, u"AND COD_EMPR = 1"},
        TokenCase {"QuotedAndPhraseAmongWords", u"uno \"and x = 'a b'\" dos", {"uno", "dos"}, u"and x = 'a b'"},
        TokenCase {"AndInsideAWordIsNoAndItem", u"BAND xand", {"BAND", "xand"}, u""},
        TokenCase {"SameWordTwice", u"uno uno", {"uno", "uno"}, u""},
        TokenCase {"AccentedLetters", u"año niño", {"año", "niño"}, u""},
        // A quote inside or right after a word ends the word; the phrase follows.
        TokenCase {"QuoteInsideAWord", u"ab\"c d\"e", {"ab", "c d", "e"}, u""},
        TokenCase {"QuoteRightAfterAWord", u"ab\" c", {"ab", "", "c"}, u""},
        TokenCase {"QuoteEndingTheText", u"ab\"", {"ab", ""}, u""},
        TokenCase {"AndPhraseGluedToAWord", u"x\"AND y\"", {"x"}, u"AND y"}),
    [](const auto& info) { return std::string(info.param.name); });

// The word is longer than 32767 characters, the largest signed 16-bit number. No list is made
// beforehand here, so the call has to provide one.
TEST(HostTokenizerLimits, ALongWordIsTakenInFull)
{
    gStParHpv = QString(40000, u'w');
    SepararParametros(gStParHpv);
    ASSERT_EQ(gSlParams->Count(), 1);
    EXPECT_EQ(gSlParams->Strings(0).size(), 40000);
    EXPECT_EQ(gStParHpv, QString());
    // These tests have no fixture to clean up after them, so each one releases the list itself.
    delete gSlParams;
    gSlParams = nullptr;
}

TEST(HostTokenizerLimits, ALongTextIsSplitInFullPastPosition32767)
{
    QString text;
    for (int i = 0; i < 15000; ++i) text += QStringLiteral("ab ");  // 45,000 characters
    // The quoted phrase begins at position 45,000, so both it and the last word lie past 32767.
    text += QStringLiteral("\"and final\" zz");
    gStParHpv = text;
    SepararParametros(gStParHpv);
    // 15,000 times "ab" plus "zz"; the quoted phrase is not counted because it leaves the list.
    ASSERT_EQ(gSlParams->Count(), 15001);
    EXPECT_EQ(gSlParams->Strings(14999), QStringLiteral("ab"));
    EXPECT_EQ(gSlParams->Strings(15000), QStringLiteral("zz"));
    EXPECT_EQ(gStParHpv, QStringLiteral("and final"));
    delete gSlParams;
    gSlParams = nullptr;
}

// A megabyte of "AND x " items: every "AND" leaves the list, the first one ends in gStParHpv, and
// the other items keep their order (the time it takes is measured in bench/, not here).
TEST(HostTokenizerLimits, AMegabyteOfAndItemsGivesTheOtherItemsInOrder)
{
    QString text;
    QStringList expected;
    // The text begins "AND x0 and x1 AND x2 AND x3". Each pass adds one "AND" to drop and one word
    // to keep, and the numbered words show a lost or swapped item.
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        const QString word = QStringLiteral("x%1").arg(i % 1000);
        text += (i % 3 == 1 ? QStringLiteral("and ") : QStringLiteral("AND ")) + word + u' ';
        expected.append(word);
    }
    // Put in front so that the kept item differs from all the later ones; with a plain "AND" the
    // test could not tell the first from another.
    text.prepend(QStringLiteral("Andes "));
    gStParHpv = text;
    SepararParametros(gStParHpv);
    ASSERT_NE(gSlParams, nullptr);
    EXPECT_EQ(gSlParams->Count(), expected.size());
    EXPECT_EQ(gSlParams->List(), expected);
    EXPECT_EQ(gStParHpv, QStringLiteral("Andes"));
    delete gSlParams;
    gSlParams = nullptr;
}

}  // namespace
