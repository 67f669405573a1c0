#pragma once
// Sets the process's umask for one test and gives the earlier one back; and reads a file's mode.

#include <QFile>
#include <QString>

#include <sys/stat.h>

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : FPrevious(::umask(mask)) { }
    ~ScopedUmask() { ::umask(FPrevious); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t FPrevious;
};

// The permission bits of the file, as "0600"; "<no file>" when it cannot be read.
inline QString FileMode(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("<no file>");
    return QStringLiteral("0%1").arg(st.st_mode & 07777, 3, 8, QLatin1Char('0'));
}
