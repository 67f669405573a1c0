#pragma once
// A compiled dataset filter: comparisons of a column with a constant, joined by AND and OR
// (AND binds first), with parentheses. Evaluated on raw rows, without making them current.

#include "platform/data/TFieldType.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TFilterExpression {
public:
    // Finds a field's column and type; raises for an unknown name.
    using TResolver = std::function<void(const QString& name, int& column, TFieldType& type)>;

    // EDatabaseError DBConsts::InvalidFilter for text that is not a filter.
    static std::unique_ptr<TFilterExpression> Compile(const QString& text, const TResolver& resolve);

    bool Matches(const std::vector<Variant>& row) const { return Eval(FRoot, row); }

private:
    enum class TOp { Eq, Ne, Lt, Gt, Le, Ge };
    enum class TKind { And, Or, Compare };
    struct TNode {
        TKind Kind = TKind::Compare;
        int Left = -1;
        int Right = -1;
        int Column = -1;
        TOp Op = TOp::Eq;
        bool TextColumn = false;  // the column holds text: compare texts
        bool HasNumber = false;  // the constant as a number (dates: the date-time value)
        double Number = 0.0;
        QString Text;  // the constant as text
    };
    class TParser;

    bool Eval(int node, const std::vector<Variant>& row) const;
    bool Compare(const TNode& node, const Variant& value) const;

    std::vector<TNode> FNodes;
    int FRoot = -1;
};
