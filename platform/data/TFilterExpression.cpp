/*
 * Turns a filter text into a flat list of nodes and tests rows against it. Compile runs a
 * recursive descent parser in which ParseOr calls ParseAnd and that calls ParsePrimary, so AND
 * binds tighter than OR. A node is added after its operands and refers to them by index. Matches
 * then starts Eval at FRoot, and Compare decides a comparison from the column's raw value and the
 * constant prepared while parsing, so the filter text is not read again per row.
 */
#include "platform/data/TFilterExpression.h"

#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

namespace {
bool IsTextType(TFieldType type)
{
    return type == ftString || type == ftFixedChar || type == ftMemo;
}

// The op numbers are the positions in TOp: 0 Eq, 1 Ne, 2 Lt, 3 Gt, 4 Le, and Ge by default.
// Reordering that enum changes what filters mean without a compile error.
template <typename T> bool Apply(int op, const T& a, const T& b)
{
    switch (op) {
    case 0:
        return a == b;
    case 1:
        return a != b;
    case 2:
        return a < b;
    case 3:
        return a > b;
    case 4:
        return a <= b;
    default:
        return a >= b;
    }
}
}  // namespace

// Holds references to the text, the resolver and the expression, so it must not outlive the
// Compile call that makes it.
class TFilterExpression::TParser {
public:
    TParser(const QString& text, const TResolver& resolve, TFilterExpression& out)
        : FText(text), FResolve(resolve), FOut(out)
    {
    }

    int Parse()
    {
        int root = ParseOr();
        SkipBlanks();
        // A complete expression must use up the text; in "A = 1 B" the B left over is refused
        // here.
        if (FPos < FText.size()) Fail();
        return root;
    }

private:
    [[noreturn]] void Fail() const { throw EDatabaseError(DBConsts::InvalidFilter(FText)); }

    void SkipBlanks()
    {
        while (FPos < FText.size() && FText.at(FPos).unicode() <= 32) ++FPos;
    }

    // Consumes the word only on a match; otherwise just blanks are passed, and the caller can go
    // on from there.
    bool Keyword(const char* word)
    {
        SkipBlanks();
        const QLatin1String w(word);
        if (FText.mid(FPos, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        qsizetype end = FPos + w.size();
        // The word must end here, so a name such as ORDER does not count as OR.
        if (end < FText.size() && (FText.at(end).isLetterOrNumber() || FText.at(end) == u'_')) return false;
        FPos = end;
        return true;
    }

    // Returns an index, not a pointer, because the vector may move its nodes as it grows.
    int Add(TNode node)
    {
        FOut.FNodes.push_back(std::move(node));
        return int(FOut.FNodes.size()) - 1;
    }

    int ParseOr()
    {
        int left = ParseAnd();
        while (Keyword("OR")) {
            TNode n;
            n.Kind = TKind::Or;
            n.Left = left;
            n.Right = ParseAnd();
            // The tree so far becomes the left operand. A = 1 OR B = 2 AND C = 3 gives the
            // comparisons 0, 1 and 2, And(1, 2) as 3 and Or(0, 3) as 4, the root.
            left = Add(std::move(n));
        }
        return left;
    }

    int ParseAnd()
    {
        int left = ParsePrimary();
        while (Keyword("AND")) {
            TNode n;
            n.Kind = TKind::And;
            n.Left = left;
            n.Right = ParsePrimary();
            left = Add(std::move(n));
        }
        return left;
    }

    int ParsePrimary()
    {
        SkipBlanks();
        if (FPos < FText.size() && FText.at(FPos) == u'(') {
            ++FPos;
            int inner = ParseOr();
            SkipBlanks();
            if (FPos >= FText.size() || FText.at(FPos) != u')') Fail();
            ++FPos;
            return inner;
        }
        return ParseComparison();
    }

    int ParseComparison()
    {
        SkipBlanks();
        qsizetype start = FPos;
        while (FPos < FText.size() && (FText.at(FPos).isLetterOrNumber() || FText.at(FPos) == u'_')) ++FPos;
        // A name needs at least one character and no leading digit, which also makes an empty
        // filter fail here.
        if (FPos == start || FText.at(start).isDigit()) Fail();
        const QString name = FText.mid(start, FPos - start);
        TNode n;
        TFieldType type = ftUnknown;
        FResolve(name, n.Column, type);
        n.TextColumn = IsTextType(type);
        n.Op = ParseOperator();
        SkipBlanks();
        if (FPos >= FText.size()) Fail();
        if (FText.at(FPos) == u'\'') {
            QString value;
            for (++FPos;; ++FPos) {
                if (FPos >= FText.size()) Fail();
                if (FText.at(FPos) == u'\'') {
                    // A doubled quote stands for one quote, so 'O''Neil' is kept as O'Neil.
                    if (FPos + 1 < FText.size() && FText.at(FPos + 1) == u'\'') {
                        value += u'\'';
                        ++FPos;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                value += FText.at(FPos);
            }
            n.Text = value;
            if (type == ftDateTime) {
                TDateTime d;
                if (!TryStrToDateTime(value, d)) Fail();
                n.HasNumber = true;
                n.Number = d.Val;
            } else if (!n.TextColumn) {
                // A constant that is no number raises nothing here; HasNumber stays false and
                // Compare deals with it.
                n.HasNumber = TryStrToFloat(value, n.Number);
            }
        } else {
            qsizetype numStart = FPos;
            if (FText.at(FPos) == u'-' || FText.at(FPos) == u'+') ++FPos;
            while (FPos < FText.size() && (FText.at(FPos).isDigit() || FText.at(FPos) == u'.')) ++FPos;
            const QString literal = FText.mid(numStart, FPos - numStart);
            bool ok = false;
            n.Number = literal.toDouble(&ok);  // filter constants use '.', whatever the locale
            if (!ok) Fail();
            n.HasNumber = true;
            n.Text = literal;
        }
        return Add(std::move(n));
    }

    TOp ParseOperator()
    {
        SkipBlanks();
        auto next = [this](qsizetype k) { return FPos + k < FText.size() ? FText.at(FPos + k) : QChar(); };
        QChar c = next(0), d = next(1);
        if (c == u'=') {
            FPos += 1;
            return TOp::Eq;
        }
        // Two-character operators are tested first; otherwise <= would read as < and leave the =
        // to the constant.
        if (c == u'<' && d == u'>') {
            FPos += 2;
            return TOp::Ne;
        }
        if (c == u'<' && d == u'=') {
            FPos += 2;
            return TOp::Le;
        }
        if (c == u'>' && d == u'=') {
            FPos += 2;
            return TOp::Ge;
        }
        if (c == u'<') {
            FPos += 1;
            return TOp::Lt;
        }
        if (c == u'>') {
            FPos += 1;
            return TOp::Gt;
        }
        Fail();
    }

    const QString& FText;
    const TResolver& FResolve;
    TFilterExpression& FOut;
    qsizetype FPos = 0;
};

std::unique_ptr<TFilterExpression> TFilterExpression::Compile(const QString& text, const TResolver& resolve)
{
    std::unique_ptr<TFilterExpression> expr(new TFilterExpression);
    TParser parser(text, resolve, *expr);
    expr->FRoot = parser.Parse();
    return expr;
}

bool TFilterExpression::Eval(int index, const std::vector<Variant>& row) const
{
    const TNode& n = FNodes[size_t(index)];
    switch (n.Kind) {
    case TKind::And:
        return Eval(n.Left, row) && Eval(n.Right, row);
    case TKind::Or:
        return Eval(n.Left, row) || Eval(n.Right, row);
    case TKind::Compare:
        return Compare(n, row[size_t(n.Column)]);
    }
    return false;
}

bool TFilterExpression::Compare(const TNode& n, const Variant& value) const
{
    // A null or empty value meets no comparison, not even <>.
    if (value.IsEmptyOrNull()) return false;
    const int op = int(n.Op);
    if (value.VarType() == varString || n.TextColumn) {
        if (!n.TextColumn && n.HasNumber) {
            // A text in a numeric column: compare by value when it is a number.
            double d;
            if (!TryStrToFloat(value.AsString(), d)) return false;
            return Apply(op, d, n.Number);
        }
        // The compare result is negative, zero or positive, and is tested against 0 with the same
        // operator. Texts compare by character code, so '9' > '10' holds and letter case counts.
        return Apply(op, QString::compare(value.AsString(), n.Text), 0);
    }
    if (!n.HasNumber) return false;
    switch (value.VarType()) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
    case varDouble:
    case varDate:
    case varBoolean:
        return Apply(op, value.AsDouble(), n.Number);
    default:
        return false;
    }
}
