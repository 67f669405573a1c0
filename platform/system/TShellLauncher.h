#pragma once
// Stands for the Windows shell: opening a document with the program associated with its type
// (ShellExecuteW "open") and starting the text editor on a file (WinExec "notepad.exe <path>").

#include "platform/runtime/UnicodeString.h"

#include <QStringList>
#include <QUrl>

#include <functional>

class TShellLauncher {
public:
    // What actually starts programs. An empty function means the real one:
    // QDesktopServices::openUrl and QProcess::startDetached (no shell, one argument per entry).
    struct Launcher {
        std::function<bool(const QUrl& url)> OpenUrl;
        std::function<bool(const QString& program, const QStringList& arguments)> StartDetached;
    };

    // Opens the local file in its associated program without waiting for it.
    static bool OpenDocument(const UnicodeString& localPath);

    // Starts the text editor on the local file without waiting for it; the path is passed as one
    // argument, after the arguments of the editor command.
    static bool StartTextEditor(const UnicodeString& localPath);

    // The editor command: $VNMRUVEL_EDITOR split into program and arguments (quotes group words,
    // no shell is involved), else "xdg-open".
    static QStringList EditorCommand();

    // Replaces the launcher (tests record the calls instead of starting programs) and returns the
    // one it replaces. Launcher{} puts the real one back.
    static Launcher SetLauncher(Launcher launcher);
};
