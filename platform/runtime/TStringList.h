#pragma once
// The runtime's list of texts: ordered, unsorted, duplicates and empty items kept.

#include "platform/runtime/UnicodeString.h"

#include <QStringList>

class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<QString> items) : FItems(items) { }

    int Count() const { return int(FItems.size()); }
    void Add(const QString& s) { FItems.append(s); }
    void Clear() { FItems.clear(); }
    const QString& Strings(int index) const;  // EListError SysConst::ListIndexError
    void SetStrings(int index, const QString& value);
    void Delete(int index);
    int IndexOf(const QString& s) const;  // ignoring the case of a..z, as the runtime's lists do

    QString Text() const;  // each line followed by a line break (LF)
    void SetText(const QString& text);
    QString CommaText() const;
    void SetCommaText(const QString& text);  // SplitCommaText

    const QStringList& List() const { return FItems; }
    QStringList& List() { return FItems; }
    bool operator==(const TStringList& o) const { return FItems == o.FItems; }

private:
    QStringList FItems;
};

// Splits a comma text as the runtime does: leading blanks and control characters are skipped;
// an item in double quotes runs to its closing quote (a doubled quote stands for one); any other
// item ends at a comma, blank or control character; a comma that ends the text adds an empty item.
// The text ends at its first NUL, as the runtime's NUL-terminated text does.
QStringList SplitCommaText(const QString& text);
