/*
 * Hands a local file to another program, the one associated with its type or a text editor. Both
 * entry points make the path absolute, then call the matching function of one process-wide
 * launcher, or Qt itself when that function is empty. Their result is whatever that call answers.
 */
#include "platform/system/TShellLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

TShellLauncher::Launcher& CurrentLauncher()
{
    static TShellLauncher::Launcher launcher;
    return launcher;
}

// An absolute path never starts with "-", so no program takes it for an option.
QString AbsolutePath(const QString& localPath)
{
    return QFileInfo(localPath).absoluteFilePath();
}

}  // namespace

bool TShellLauncher::OpenDocument(const UnicodeString& localPath)
{
    const QUrl url = QUrl::fromLocalFile(AbsolutePath(localPath));
    const Launcher& launcher = CurrentLauncher();
    if (launcher.OpenUrl) return launcher.OpenUrl(url);
    return QDesktopServices::openUrl(url);
}

bool TShellLauncher::StartTextEditor(const UnicodeString& localPath)
{
    QStringList arguments = EditorCommand();
    // EditorCommand answers at least one word, so taking the first is valid. With "ed -s"
    // configured, the program is "ed" and the arguments are "-s" and the path.
    const QString program = arguments.takeFirst();
    arguments << AbsolutePath(localPath);
    const Launcher& launcher = CurrentLauncher();
    if (launcher.StartDetached) return launcher.StartDetached(program, arguments);
    return QProcess::startDetached(program, arguments);
}

QStringList TShellLauncher::EditorCommand()
{
    const QStringList configured = QProcess::splitCommand(qEnvironmentVariable("VNMRUVEL_EDITOR"));
    if (!configured.isEmpty()) return configured;
    return {QStringLiteral("xdg-open")};
}

TShellLauncher::Launcher TShellLauncher::SetLauncher(Launcher launcher)
{
    Launcher previous = CurrentLauncher();
    CurrentLauncher() = std::move(launcher);
    return previous;
}
