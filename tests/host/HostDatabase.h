#pragma once
// The database the host tests load the module on: the demo database, made once per test program
// in a temporary folder. The main window's creation reaches it, so a load needs a real one.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline const QString& HostDatabasePath()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("vnmruvel.db"));
        QProcess p;
        p.start(QStringLiteral(VNM_DEMO_DB_PROGRAM), {path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            ADD_FAILURE() << "vnmruvel-demo-db: " << p.readAllStandardError().toStdString();
    }
    return path;
}

// The same path as the NUL-terminated UTF-16 text of the C exports.
inline const char16_t* HostDatabase()
{
    return reinterpret_cast<const char16_t*>(HostDatabasePath().utf16());
}
