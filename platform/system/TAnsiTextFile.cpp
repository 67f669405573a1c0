#include "platform/system/TAnsiTextFile.h"

#include "platform/runtime/Exceptions.h"

#include <QStringView>

#include <sys/stat.h>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five holes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) are 0 here.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char EncodeCodePoint(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == c) return char(0x80 + i);
    }
    return '?';
}

}  // namespace

TAnsiTextFile::TAnsiTextFile(const UnicodeString& localPath) : FFile(localPath)
{
    // Unbuffered: a failing write is reported by the WriteLine that made it. The log names the
    // employees: readable by its owner only, also when an older file was there.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, ownerOnly) ||
        ::fchmod(FFile.handle(), S_IRUSR | S_IWUSR) != 0) {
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
        throw EInOutError(QStringLiteral("No se puede escribir en el archivo \"%1\": %2")
                              .arg(FFile.fileName(), FFile.errorString()));
    }
}

void TAnsiTextFile::Close()
{
    if (!FFile.isOpen()) return;
    FFile.unsetError();
    FFile.close();
    if (FFile.error() != QFileDevice::NoError) {
        throw EInOutError(QStringLiteral("No se puede cerrar el archivo \"%1\": %2")
                              .arg(FFile.fileName(), FFile.errorString()));
    }
}

QByteArray TAnsiTextFile::Encode(const UnicodeString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Code points, not UTF-16 units: a character outside the BMP becomes one "?", not two.
    for (char32_t c : QStringView(text).toUcs4()) bytes.append(EncodeCodePoint(c));
    return bytes;
}
