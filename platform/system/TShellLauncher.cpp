/*
 * Hands documents, links and programs to the desktop as detached processes. The public calls go
 * through Open or Start, which ask the shared launcher first and fall back to the opener or
 * QProcess. A false answer from either becomes an EInOutError; once a program has started, its
 * later result is not seen.
 */
#include "platform/system/TShellLauncher.h"

#include "platform/runtime/Exceptions.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// A local static is built on first use, so SetLauncher works even during static initialisation.
// The returned reference is the one shared instance.
TShellLauncher::Launcher& CurrentLauncher()
{
    static TShellLauncher::Launcher launcher;
    return launcher;
}

// An absolute path never starts with "-", so no program takes it for an option.
QString AbsolutePath(const QString& localPath)
{
    // A relative path is taken from the current folder: in /tmp, "-a.txt" becomes "/tmp/-a.txt".
    return QFileInfo(localPath).absoluteFilePath();
}

bool Start(const QString& program, const QStringList& arguments)
{
    const TShellLauncher::Launcher& launcher = CurrentLauncher();
    if (launcher.StartDetached) return launcher.StartDetached(program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool Open(const QUrl& url)
{
    const TShellLauncher::Launcher& launcher = CurrentLauncher();
    if (launcher.OpenUrl) return launcher.OpenUrl(url);
    // Going through Start lets a launcher that replaces only StartDetached receive documents and
    // links too. A local file goes as a plain path, other URLs percent-encoded.
    return Start(TShellLauncher::Opener(), {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

QString OpenerMissing()
{
    return QStringLiteral("no se encontró el programa \"%1\", que abre los documentos y enlaces con el programa "
                          "asociado a su tipo. Instale el paquete xdg-utils.")
        .arg(TShellLauncher::Opener());
}

}  // namespace

void TShellLauncher::OpenDocument(const UnicodeString& localPath)
{
    const QString path = AbsolutePath(localPath);
    if (!Open(QUrl::fromLocalFile(path)))
        throw EInOutError(QStringLiteral("No se pudo abrir el documento \"%1\": %2").arg(path, OpenerMissing()));
}

void TShellLauncher::OpenUrl(const QUrl& url)
{
    if (!Open(url))
        throw EInOutError(QStringLiteral("No se pudo abrir el enlace \"%1\": %2")
                              .arg(url.toString(QUrl::FullyEncoded), OpenerMissing()));
}

void TShellLauncher::StartTextEditor(const UnicodeString& localPath)
{
    // EditorCommand never returns an empty list, which takeFirst needs. With "editor -n" the
    // program is "editor" and the arguments are "-n" and the path.
    QStringList arguments = EditorCommand();
    const QString program = arguments.takeFirst();
    const QString path = AbsolutePath(localPath);
    arguments << path;
    if (Start(program, arguments)) return;
    const QString hint = program == Opener()
        ? QStringLiteral("Instale el paquete xdg-utils o indique el editor en VNMRUVEL_EDITOR.")
        : QStringLiteral("Revise el editor indicado en VNMRUVEL_EDITOR.");
    throw EInOutError(
        QStringLiteral("No se pudo abrir \"%1\" en el editor de textos: no se encontró el programa \"%2\". %3")
            .arg(path, program, hint));
}

void TShellLauncher::StartProgram(const QString& program, const QStringList& arguments, const QString& what)
{
    if (!Start(program, arguments))
        throw EInOutError(QStringLiteral("No se pudo iniciar \"%1\" para %2.").arg(program, what));
}

QStringList TShellLauncher::EditorCommand()
{
    // An unset or blank variable splits into an empty list, which selects the opener.
    const QStringList configured = QProcess::splitCommand(qEnvironmentVariable("VNMRUVEL_EDITOR"));
    if (!configured.isEmpty()) return configured;
    return {Opener()};
}

QString TShellLauncher::Opener()
{
    return QStringLiteral("xdg-open");
}

TShellLauncher::Launcher TShellLauncher::SetLauncher(Launcher launcher)
{
    // Copied before the assignment below overwrites the shared instance; the caller can pass it
    // back to restore it.
    Launcher previous = CurrentLauncher();
    CurrentLauncher() = std::move(launcher);
    return previous;
}
