#pragma once
// The runtime's INI reader: sections and keys without regard to letter case, values trimmed,
// a missing file, section or key gives the default. The file is only read.

#include "platform/runtime/UnicodeString.h"

#include <QHash>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;  // non-integer: default
    bool ValueExists(const QString& section, const QString& ident) const;
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    QHash<QString, QHash<QString, QString>> FSections;  // upper-cased section -> upper-cased key -> value
};
