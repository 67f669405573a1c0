/*
 * Each line is encoded to the ANSI code page and handed to the system at once. The constructor
 * opens and restricts the file, WriteLine may follow until Close, and the destructor covers the
 * paths that never reach Close. Failures to open, write or close surface as EInOutError with the
 * path.
 */
#include "platform/system/TAnsiTextFile.h"

#include "platform/runtime/AnsiCodePage.h"
#include "platform/runtime/Exceptions.h"

#include <sys/stat.h>

TAnsiTextFile::TAnsiTextFile(const UnicodeString& localPath) : FFile(localPath)
{
    // Unbuffered: a failing write is reported by the WriteLine that made it. The log names the
    // employees: readable by its owner only, also when an older file was there.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The permissions given to open apply only to a file it creates; fchmod sets them on one that
    // already existed.
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, ownerOnly)
        || ::fchmod(FFile.handle(), S_IRUSR | S_IWUSR) != 0) {
        throw EInOutError(QStringLiteral("No se puede abrir el archivo \"%1\" para escribir: %2")
                              .arg(localPath, FFile.errorString()));
    }
}

TAnsiTextFile::~TAnsiTextFile()
{
    if (FFile.isOpen()) FFile.close();
}

void TAnsiTextFile::WriteLine(const UnicodeString& line)
{
    const QByteArray bytes = Encode(line) + QByteArrayLiteral("\r\n");
    if (!FFile.isOpen() || FFile.write(bytes) != bytes.size()) {
        throw EInOutError(
            QStringLiteral("No se puede escribir en el archivo \"%1\": %2").arg(FFile.fileName(), FFile.errorString()));
    }
}

void TAnsiTextFile::Close()
{
    if (!FFile.isOpen()) return;
    // An error left by an earlier failed write would otherwise pass for a failed close.
    FFile.unsetError();
    FFile.close();
    if (FFile.error() != QFileDevice::NoError) {
        throw EInOutError(
            QStringLiteral("No se puede cerrar el archivo \"%1\": %2").arg(FFile.fileName(), FFile.errorString()));
    }
}

QByteArray TAnsiTextFile::Encode(const UnicodeString& text)
{
    return ToAnsi(text);
}
