// The twelve exports of CNmRuvel.vrlx: they turn the host's texts into the runtime's and call the
// project unit. None lets an exception out: the caller is C, which cannot take one; the message
// goes to standard error instead.

#include "host/CNmRuvelApi.h"

#include "host/CNmRuvel.h"
#include "platform/runtime/Exceptions.h"

#include <cstdio>
#include <exception>

namespace {
// The message of the exception being handled, one line on standard error.
void ReportCurrentException() noexcept
{
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fputs("Unknown exception\n", stderr);
    }
    std::fflush(stderr);
}

// Takes the length from the BSTR itself instead of searching for a NUL, so a text with a NUL
// inside arrives whole.
QString FromBstr(BSTR s)
{
    return s ? QString::fromUtf16(s, qsizetype(VnmSysStringLen(s))) : QString();
}

// Borrows the host's string: the header in front of the text is read and refCnt is left alone,
// since the caller keeps its reference.
QString FromUString(VnmUString s)
{
    if (!s) return QString();
    const VnmUStrRec* rec = VnmUStrHeader(s);
    // The length counts 16-bit units only when elemSize is 2. With any other size, or a negative
    // length, the read below would not match the block.
    if (rec->elemSize != 2 || rec->length < 0)
        throw EConvertError(QStringLiteral("Not a text of the runtime's string type"));
    return QString::fromUtf16(s, rec->length);
}

// A new system string (malloc: null when memory runs out, never an exception).
BSTR NewBstr(const char16_t* text) noexcept
{
    return VnmSysAllocString(text);
}
}  // namespace

extern "C" {

VnmWindowHandle VNuLoadDll(intptr_t /*reserved*/, BSTR protocol, BSTR alias, BSTR server, BSTR user, BSTR password,
                           BSTR company, BSTR extraParams, BSTR versionDate)
{
    try {
        return CNmRuvel::VNuLoadDll(FromBstr(protocol), FromBstr(alias), FromBstr(server), FromBstr(user),
                                    FromBstr(password), FromBstr(company), FromBstr(extraParams),
                                    FromBstr(versionDate));
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
}

VnmWindowHandle VNuLoadDllW(intptr_t /*reserved*/, const VnmWideChar* protocol, const VnmWideChar* alias,
                            const VnmWideChar* server, const VnmWideChar* user, const VnmWideChar* password,
                            const VnmWideChar* company, const VnmWideChar* extraParams, const VnmWideChar* versionDate)
{
    // The text conversions stand inside the try as well, so a failure there also ends as a message
    // and 0.
    try {
        return CNmRuvel::VNuLoadDll(FromUtf16(protocol), FromUtf16(alias), FromUtf16(server), FromUtf16(user),
                                    FromUtf16(password), FromUtf16(company), FromUtf16(extraParams),
                                    FromUtf16(versionDate));
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
}

void VNuUnLoadDll(void)
{
    try {
        CNmRuvel::VNuUnLoadDll();
    } catch (...) {
        ReportCurrentException();
    }
}

BSTR getServerGuidNet(void)
{
    return NewBstr(CNmRuvel::ServerGuidNet);
}

BSTR getServerNameNet(void)
{
    return NewBstr(CNmRuvel::ServerNameNet);
}

BSTR getServerPublicT(void)
{
    return NewBstr(CNmRuvel::PublicKeyToken);
}

void getServerGuidNetW(const VnmWideChar** text)
{
    // A null address is ignored. Otherwise the caller gets a pointer into static storage, valid
    // after the call returns.
    if (text) *text = CNmRuvel::ServerGuidNet;
}

void getServerNameNetW(const VnmWideChar** text)
{
    if (text) *text = CNmRuvel::ServerNameNet;
}

void getServerPublicTW(const VnmWideChar** text)
{
    if (text) *text = CNmRuvel::PublicKeyToken;
}

void CambiarAltura(int32_t height)
{
    try {
        CNmRuvel::CambiarAltura(height);
    } catch (...) {
        ReportCurrentException();
    }
}

void CambiarTamano(int32_t width, int32_t height)
{
    try {
        CNmRuvel::CambiarTamano(width, height);
    } catch (...) {
        ReportCurrentException();
    }
}

void CambiarTamanoW(VnmUString width, VnmUString height)
{
    // Both conversions and the resizing run under this try; a bad header raised by FromUString is
    // reported like a text that is no integer.
    try {
        CNmRuvel::CambiarTamanoW(FromUString(width), FromUString(height));
    } catch (...) {
        ReportCurrentException();
    }
}

}  // extern "C"
