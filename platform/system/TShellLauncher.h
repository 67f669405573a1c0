#pragma once
// Stands for the Windows shell: opening a document or a link with the program associated with
// its type (ShellExecuteW "open"), starting the text editor on a file (WinExec "notepad.exe
// <path>") and starting another program of the suite. Programs are started detached, with an
// argument list and never through a shell.
//
// When nothing can be started, each raises EInOutError with a message that names what is missing
// (the desktop's opener xdg-open, the editor, the program).

#include "platform/runtime/UnicodeString.h"

#include <QStringList>
#include <QUrl>

#include <functional>

class TShellLauncher {
public:
    // What actually starts programs. An empty function means the real one: OpenUrl runs the
    // desktop's opener (Opener()) on the URL through StartDetached; StartDetached is
    // QProcess::startDetached (no shell, one argument per entry). Each answers whether it started.
    struct Launcher {
        std::function<bool(const QUrl& url)> OpenUrl;
        std::function<bool(const QString& program, const QStringList& arguments)> StartDetached;
    };

    // Opens the local file in its associated program without waiting for it.
    static void OpenDocument(const UnicodeString& localPath);

    // Opens a link (http, https, mailto, ...) in the program the desktop has for it.
    static void OpenUrl(const QUrl& url);

    // Starts the text editor on the local file without waiting for it; the path is passed as one
    // argument, after the arguments of the editor command.
    static void StartTextEditor(const UnicodeString& localPath);

    // Starts a program without waiting for it; `what` says in the message what it was started for.
    static void StartProgram(const QString& program, const QStringList& arguments, const QString& what);

    // The editor command: $VNMRUVEL_EDITOR split into program and arguments (quotes group words,
    // no shell is involved), else Opener().
    static QStringList EditorCommand();

    // The desktop's opener of documents and links: "xdg-open" (package xdg-utils).
    static QString Opener();

    // Replaces the launcher (tests record the calls instead of starting programs) and returns the
    // one it replaces. Launcher{} puts the real one back.
    static Launcher SetLauncher(Launcher launcher);
};
