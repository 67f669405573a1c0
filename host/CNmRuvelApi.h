#ifndef CNMRUVEL_API_H
#define CNMRUVEL_API_H
/* The exports of the subsidy payment module CNmRuvel.vrlx, for hosts in C or C++.

   Each entry comes in one of two forms:
   - the C forms (names ending in W): NUL-terminated UTF-16 texts;
   - the runtime forms: COM system strings (BSTR, platform/runtime/BSTR.h) and integers.
   No export ever ends in a C++ exception, so a host in any language may call any of them. A
   failure writes the error's message, one line in UTF-8, to standard error (never a password):
   a failed load returns 0; a failed unload leaves what it could not release to the next unload;
   a failed resize, or a text of CambiarTamanoW that is not an integer, resizes nothing.

   Texts passed in stay the host's: the module copies what it keeps. A null pointer or a null
   BSTR is the empty text.

   Every export runs in the host's user-interface thread, one at a time. When the host has no Qt
   application object, the first load makes one (the module's own); when it has one, the module's
   windows live in it. The library is never unloaded from the process once loaded (its windows
   and that application object may outlive a dlclose).

   The load neither shows nor parents the main window: the host places it. A host in the same
   process and on the same Qt may find the QWidget by its handle (QWidget::find) and reparent it;
   it then calls VNuUnLoadDll before it destroys that parent, since the unload releases the window. */

#include <stdint.h>

#include "platform/runtime/BSTR.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define CNMRUVEL_API __attribute__((visibility("default")))
#else
#define CNMRUVEL_API
#endif

/* A native window handle (an X11 window id under xcb). */
typedef uintptr_t VnmWindowHandle;

/* ---------------------------------------------------------------------------------------------
   The runtime's reference-counted UTF-16 string (the type of CambiarTamanoW's texts).

   A VnmUString points at the first UTF-16 code unit of the text; the text is followed by a NUL
   code unit, and preceded directly by this 12-byte header:

       offset -12  uint16_t codePage   1200 (UTF-16LE)
       offset -10  uint16_t elemSize   2 (bytes per code unit)
       offset  -8  int32_t  refCnt     references held; -1 marks a constant that is never freed
       offset  -4  int32_t  length     code units, without the final NUL

   The block (header, text, NUL) is one malloc allocation. A null VnmUString is the empty text.
   Passing such a string by value lends it: the callee reads it, does not release it, and the
   caller's reference stays the caller's. Copying a reference adds one to refCnt
   (VnmUStrAddRef); dropping one subtracts one and frees the block at zero (VnmUStrRelease).
   --------------------------------------------------------------------------------------------- */

typedef VnmWideChar* VnmUString;

typedef struct VnmUStrRec {
    uint16_t codePage;
    uint16_t elemSize;
    int32_t refCnt;
    int32_t length;
} VnmUStrRec;

#define VNM_USTR_CODEPAGE 1200

static inline VnmUStrRec* VnmUStrHeader(VnmUString s)
{
    return s ? (VnmUStrRec*)((unsigned char*)s - sizeof(VnmUStrRec)) : 0;
}

/* A new string of length code units copied from text (zeros when text is null), refCnt 1. */
static inline VnmUString VnmUStrNew(const VnmWideChar* text, int32_t length)
{
    VnmUStrRec* rec;
    VnmUString s;
    if (length <= 0) return 0;
    rec = (VnmUStrRec*)malloc(sizeof(VnmUStrRec) + ((size_t)length + 1u) * 2u);
    if (!rec) return 0;
    rec->codePage = VNM_USTR_CODEPAGE;
    rec->elemSize = 2;
    rec->refCnt = 1;
    rec->length = length;
    s = (VnmUString)(rec + 1);
    if (text) memcpy(s, text, (size_t)length * 2u);
    else memset(s, 0, (size_t)length * 2u);
    s[length] = 0;
    return s;
}

/* A new string holding a NUL-terminated text. */
static inline VnmUString VnmUStrFromWide(const VnmWideChar* text)
{
    return VnmUStrNew(text, (int32_t)VnmWideLen(text));
}

static inline int32_t VnmUStrLength(VnmUString s)
{
    return s ? VnmUStrHeader(s)->length : 0;
}

static inline VnmUString VnmUStrAddRef(VnmUString s)
{
    if (s && VnmUStrHeader(s)->refCnt >= 0) ++VnmUStrHeader(s)->refCnt;
    return s;
}

static inline void VnmUStrRelease(VnmUString s)
{
    VnmUStrRec* rec = VnmUStrHeader(s);
    if (rec && rec->refCnt > 0 && --rec->refCnt == 0) free(rec);
}

/* ---------------------------------------------------------------------------------------------
   The twelve exports.
   --------------------------------------------------------------------------------------------- */

/* Load: stores the logon context in the base package's globals, creates the module's objects and
   answers the native handle of the main window, which the host places. The first argument is not
   read. The others: protocol, alias (the database), server, user, password, company, extra
   parameters, and "version;date" of the client. */
CNMRUVEL_API VnmWindowHandle VNuLoadDll(intptr_t reserved, BSTR protocol, BSTR alias, BSTR server, BSTR user,
                                        BSTR password, BSTR company, BSTR extraParams, BSTR versionDate);
CNMRUVEL_API VnmWindowHandle VNuLoadDllW(intptr_t reserved, const VnmWideChar* protocol, const VnmWideChar* alias,
                                         const VnmWideChar* server, const VnmWideChar* user,
                                         const VnmWideChar* password, const VnmWideChar* company,
                                         const VnmWideChar* extraParams, const VnmWideChar* versionDate);

/* Unload: closes and releases the module's objects; does nothing when none is there. */
CNMRUVEL_API void VNuUnLoadDll(void);

/* Identity of the .NET server object. The runtime forms answer a new BSTR that the caller frees
   with VnmSysFreeString; the C forms store in *text the address of the module's own static
   NUL-terminated text (the same address every time), which the caller neither frees nor changes. */
CNMRUVEL_API BSTR getServerGuidNet(void);
CNMRUVEL_API BSTR getServerNameNet(void);
CNMRUVEL_API BSTR getServerPublicT(void);
CNMRUVEL_API void getServerGuidNetW(const VnmWideChar** text);
CNMRUVEL_API void getServerNameNetW(const VnmWideChar** text);
CNMRUVEL_API void getServerPublicTW(const VnmWideChar** text);

/* Resizing of the main window (client area, in pixels); nothing while no module is loaded.
   CambiarTamanoW takes both sizes as decimal texts (an optional sign and digits; the runtime also
   reads $ or 0x hexadecimal), converts the width first, then the height. */
CNMRUVEL_API void CambiarAltura(int32_t height);
CNMRUVEL_API void CambiarTamano(int32_t width, int32_t height);
CNMRUVEL_API void CambiarTamanoW(VnmUString width, VnmUString height);

/* Pointer types for hosts that look the exports up with dlsym. */
typedef VnmWindowHandle (*PFN_VNuLoadDll)(intptr_t, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR);
typedef VnmWindowHandle (*PFN_VNuLoadDllW)(intptr_t, const VnmWideChar*, const VnmWideChar*, const VnmWideChar*,
                                           const VnmWideChar*, const VnmWideChar*, const VnmWideChar*,
                                           const VnmWideChar*, const VnmWideChar*);
typedef void (*PFN_VNuUnLoadDll)(void);
typedef BSTR (*PFN_getServerText)(void);
typedef void (*PFN_getServerTextW)(const VnmWideChar**);
typedef void (*PFN_CambiarAltura)(int32_t);
typedef void (*PFN_CambiarTamano)(int32_t, int32_t);
typedef void (*PFN_CambiarTamanoW)(VnmUString, VnmUString);

#ifdef __cplusplus
}
#endif

#endif
