// The settings (INI) reader on any file: it reads every file, and each key that it finds reads
// back as a text and, through the runtime's integer conversion, as an integer.

#include "FuzzTarget.h"

#include "platform/runtime/IniFiles.h"
#include "platform/runtime/SysUtils.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file, rewritten for each input: no disk is touched.
int MemoryFile()
{
    static const int fd = ::memfd_create("fuzz_ini", 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = MemoryFile();
    VNM_FUZZ_CHECK(fd >= 0);
    VNM_FUZZ_CHECK(::ftruncate(fd, 0) == 0);
    VNM_FUZZ_CHECK(::pwrite(fd, data, size, 0) == ssize_t(size));
    const TIniFile ini(QStringLiteral("/proc/self/fd/%1").arg(fd));

    // The sections and keys as the file spells them, probed back.
    QString section;
    const QString text = FuzzText(data, size);
    for (const QString& raw : text.split(u'\n')) {
        const QString line = Trim(raw);
        if (line.startsWith(u'[')) {
            const qsizetype e = line.indexOf(u']');
            section = Trim(line.mid(1, e < 0 ? -1 : e - 1));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || line.startsWith(u';') || line.startsWith(u'#')) continue;
        const QString key = Trim(line.left(eq));
        const QString value = ini.ReadString(section, key, QStringLiteral("\x01none"));
        int32_t number = 0;
        const int fallback = -7;
        const int read = ini.ReadInteger(section, key, fallback);
        if (value.isEmpty() || value == QStringLiteral("\x01none") || !TryStrToInt(value, number))
            VNM_FUZZ_CHECK(read == fallback);
        else VNM_FUZZ_CHECK(read == number);
        VNM_FUZZ_CHECK(ini.ValueExists(section, key) == (value != QStringLiteral("\x01none")));
    }
    return 0;
}
