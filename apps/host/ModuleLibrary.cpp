#include "apps/host/ModuleLibrary.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {
// The export writes a pointer to zero-terminated UTF-16 text, which is copied into the QString and
// not freed here. An unresolved export or a null text gives a null string.
QString Text(PFN_getServerTextW fn)
{
    const VnmWideChar* text = nullptr;
    if (fn) fn(&text);
    return text ? QString::fromUtf16(text) : QString();
}

// Runs fn with standard error going to a temporary file, and answers what was written there;
// the text is also passed on to the real standard error.
template <class Fn> QString CaptureStderr(Fn fn)
{
    QTemporaryFile file;
    std::fflush(stderr);
    const int saved = dup(2);
    const bool redirected = saved >= 0 && file.open() && dup2(file.handle(), 2) >= 0;
    fn();
    std::fflush(stderr);
    if (!redirected) {
        if (saved >= 0) close(saved);
        return QString();
    }
    dup2(saved, 2);
    close(saved);
    file.seek(0);
    const QByteArray written = file.readAll();
    std::fwrite(written.constData(), 1, size_t(written.size()), stderr);
    return QString::fromUtf8(written);
}
}  // namespace

ModuleLibrary::~ModuleLibrary()
{
    try {
        Unload();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

bool ModuleLibrary::Open(const QString& path, QString* error)
{
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    FLibrary = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FLibrary) {
        if (error) *error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    FLoadW = reinterpret_cast<PFN_VNuLoadDllW>(dlsym(FLibrary, "VNuLoadDllW"));
    FUnload = reinterpret_cast<PFN_VNuUnLoadDll>(dlsym(FLibrary, "VNuUnLoadDll"));
    FGuidNetW = reinterpret_cast<PFN_getServerTextW>(dlsym(FLibrary, "getServerGuidNetW"));
    FNameNetW = reinterpret_cast<PFN_getServerTextW>(dlsym(FLibrary, "getServerNameNetW"));
    FPublicTW = reinterpret_cast<PFN_getServerTextW>(dlsym(FLibrary, "getServerPublicTW"));
    FCambiarTamano = reinterpret_cast<PFN_CambiarTamano>(dlsym(FLibrary, "CambiarTamano"));
    // All six exports are required, so a library lacking even one is refused.
    if (!FLoadW || !FUnload || !FGuidNetW || !FNameNetW || !FPublicTW || !FCambiarTamano) {
        if (error) *error = QStringLiteral("%1 no es un módulo de Velkor").arg(path);
        FLibrary = nullptr;
        return false;
    }
    return true;
}

QString ModuleLibrary::ServerGuidNet() const
{
    return Text(FGuidNetW);
}
QString ModuleLibrary::ServerNameNet() const
{
    return Text(FNameNetW);
}
QString ModuleLibrary::PublicKeyToken() const
{
    return Text(FPublicTW);
}

VnmWindowHandle ModuleLibrary::Load(const LogonData& logon, QString* error)
{
    if (!FLoadW) return 0;
    // The embedded file unless a server is named.
    const std::u16string protocol = logon.server.isEmpty() ? u"SQLITE" : u"POSTGRESQL";
    const std::u16string database = logon.database.toStdU16String();
    const std::u16string server = logon.server.toStdU16String();
    const std::u16string user = logon.user.toStdU16String();
    std::u16string password = logon.password.toStdU16String();
    const std::u16string company = logon.company.toStdU16String();
    const std::u16string extra = logon.extraParams.toStdU16String();
    const std::u16string versionDate = logon.versionDate.toStdU16String();

    VnmWindowHandle handle = 0;
    const QString reported = CaptureStderr([&] {
        handle = FLoadW(0, protocol.c_str(), database.c_str(), server.c_str(), user.c_str(), password.c_str(),
                        company.c_str(), extra.c_str(), versionDate.c_str());
    });
    // The module keeps its own copy; ours goes now.
    for (char16_t& c : password) c = 0;
    if (handle) {
        FLoaded = true;
    } else if (error) {
        // The module's message is the last line; anything before it is Qt's own.
        const QStringList lines = reported.split(u'\n', Qt::SkipEmptyParts);
        *error = lines.isEmpty() ? QString() : lines.last();
    }
    return handle;
}

void ModuleLibrary::Resize(int width, int height)
{
    if (FLoaded) FCambiarTamano(width, height);
}

void ModuleLibrary::Unload()
{
    if (!FLoaded) return;
    FUnload();  // a failure is reported on standard error; what it did not release goes with the next call
    FLoaded = false;
}
