/*
 * Loads a whole settings file into memory in the constructor, as a hash of sections that each hold
 * a hash of keys, and answers the read methods from it. The parser and the lookups both pass names
 * through UpperCase, and this shared step is what makes letter case irrelevant. An object already
 * built does not see later changes to the file.
 */
#include "platform/runtime/IniFiles.h"

#include "platform/runtime/AnsiCodePage.h"
#include "platform/runtime/SysUtils.h"

#include <QFile>
#include <QStringDecoder>

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.readAll();
    // Settings files are ANSI on the suite's machines; take UTF-8 when the bytes are valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = FromAnsi(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QString section;
    for (const QString& raw : text.split(u'\n')) {
        QString line = Trim(raw);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            qsizetype e = line.indexOf(u']');
            // Without a closing bracket the name runs to the end of the line, since mid(1, -1)
            // takes the rest: "[Main" and "[Main]" both open MAIN.
            section = UpperCase(Trim(line.mid(1, e < 0 ? -1 : e - 1)));
            continue;
        }
        qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        QString key = UpperCase(Trim(line.left(eq)));
        QString value = Trim(line.mid(eq + 1));
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // Keys above the first header go into the section with the empty name; a repeated header
        // adds to the section it opened before.
        auto& keys = FSections[section];
        if (!keys.contains(key)) keys.insert(key, value);  // the first occurrence wins
    }
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    auto s = FSections.constFind(UpperCase(section));
    return s != FSections.constEnd() && s->contains(UpperCase(ident));
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    auto s = FSections.constFind(UpperCase(section));
    if (s == FSections.constEnd()) return defaultValue;
    auto k = s->constFind(UpperCase(ident));
    // A key present with an empty value yields the empty text, not the default; ReadInteger gives
    // its default there.
    return k == s->constEnd() ? defaultValue : *k;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    QString v = ReadString(section, ident, QString());
    return v.isEmpty() ? defaultValue : StrToIntDef(v, defaultValue);
}
