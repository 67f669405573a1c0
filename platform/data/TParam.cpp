/*
 * Keeps a statement's parameters in step with its text. ScanMarkers finds the markers,
 * ParseMarkers reduces them to names, and ParseSQL builds one parameter per distinct name from
 * these. Lookups by name and the test for repeats share SameName, so both agree on what the same
 * name is.
 */
#include "platform/data/TParam.h"

#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"

void TParam::SetValue(const Variant& v)
{
    Value = v;
    // A Null gives ftUnknown again, so the type stays open until a real value arrives.
    if (DataType == ftUnknown) DataType = FieldTypeOfVarType(v.VarType());
}

namespace {
// SameText without building two upper-case copies: the lookup runs for every parameter set
// before each open of a dataset.
bool SameName(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0, n = a.size(); i < n; ++i) {
        char16_t c = x[i].unicode(), d = y[i].unicode();
        if (c == d) continue;
        // Only a to z are folded; other letters must match exactly.
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        if (d >= u'a' && d <= u'z') d = char16_t(d - 32);
        if (c != d) return false;
    }
    return true;
}
}  // namespace

TParam* TParams::FindParam(const QString& name)
{
    for (TParam& p : FItems)
        if (SameName(p.Name, name)) return &p;
    return nullptr;
}

const TParam* TParams::FindParam(const QString& name) const
{
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const QString& name)
{
    TParam* p = FindParam(name);
    if (!p) throw EDatabaseError(DBConsts::ParameterNotFound(name));
    return *p;
}

const TParam& TParams::ParamByName(const QString& name) const
{
    return const_cast<TParams*>(this)->ParamByName(name);
}

TParam& TParams::CreateParam(TFieldType type, const QString& name)
{
    // A later CreateParam, ParseSQL or Clear may invalidate the returned reference, since the
    // items live in a vector.
    FItems.emplace_back(name, type);
    return FItems.back();
}

void TParams::ParseSQL(const QString& statement)
{
    std::vector<TParam> next;
    for (const QString& name : ParseMarkers(statement)) {
        bool seen = false;
        for (const TParam& p : next)
            if (SameName(p.Name, name)) {
                seen = true;
                break;
            }
        if (seen) continue;
        // The old parameter is copied whole, its spelling of the name included. The new list stays
        // apart until the end because FindParam still searches the old one.
        if (const TParam* old = FindParam(name)) next.push_back(*old);
        else next.emplace_back(name);
    }
    FItems = std::move(next);
}

std::vector<TSqlMarker> ScanMarkers(const QString& s)
{
    std::vector<TSqlMarker> markers;
    const qsizetype n = s.size();
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = s.at(i);
        // An unclosed quote runs to the end of the text, so no marker is found after it.
        if (c == u'\'' || c == u'"') {
            // Skip the literal; a doubled quote stays inside it.
            for (++i; i < n; ++i) {
                if (s.at(i) == c) {
                    if (i + 1 < n && s.at(i + 1) == c) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if (c == u':') {
            // Both colons are passed at once; otherwise the second one in x::text would start a
            // marker named text.
            if (i + 1 < n && s.at(i + 1) == u':') {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && identChar(s.at(j))) ++j;
            if (j > i + 1) {
                // In "x=:ID" the colon is at 2 and j stops at 5, giving Start 2, Length 3 and the
                // name ID.
                markers.push_back({i, j - i, s.mid(i + 1, j - i - 1)});
                // The loop's own ++i then moves on to the character after the name.
                i = j - 1;
            }
        }
    }
    return markers;
}

QStringList ParseMarkers(const QString& s)
{
    QStringList names;
    for (TSqlMarker& m : ScanMarkers(s)) names << std::move(m.Name);
    return names;
}
