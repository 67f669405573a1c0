#pragma once
// The database the host tests load the module on: the demo database, made once per test program
// in a temporary folder. The main window's creation reaches it, so a load needs a real one.

#include "support/SqliteTestFile.h"

#include <QString>
#include <QTemporaryDir>

inline const QString& HostDatabasePath()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("vnmruvel.db"));
        MakeSqliteTestFile(path, TTestContents::Demo);
    }
    return path;
}

// The same path as the NUL-terminated UTF-16 text of the C exports.
inline const char16_t* HostDatabase()
{
    return reinterpret_cast<const char16_t*>(HostDatabasePath().utf16());
}
