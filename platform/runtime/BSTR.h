#ifndef VNM_RUNTIME_BSTR_H
#define VNM_RUNTIME_BSTR_H
/* COM system strings: a 32-bit byte count, then the UTF-16 text, then a NUL character.
   A BSTR points at the text; the block is allocated with malloc, so any host frees it with
   VnmSysFreeString. This header is plain C so that a host in C can use it. */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
typedef char16_t VnmWideChar;
#else
typedef uint16_t VnmWideChar;
#endif
typedef VnmWideChar* BSTR;

static inline BSTR VnmSysAllocStringLen(const VnmWideChar* text, uint32_t length)
{
    uint32_t bytes = length * 2u;
    unsigned char* block = (unsigned char*)malloc(4u + bytes + 2u);
    if (!block) return 0;
    memcpy(block, &bytes, 4);
    BSTR s = (BSTR)(block + 4);
    if (text) memcpy(s, text, bytes);
    else memset(s, 0, bytes);
    s[length] = 0;
    return s;
}

static inline uint32_t VnmWideLen(const VnmWideChar* text)
{
    uint32_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

static inline BSTR VnmSysAllocString(const VnmWideChar* text)
{
    return text ? VnmSysAllocStringLen(text, VnmWideLen(text)) : 0;
}

/* Length in characters; a null BSTR is the empty text. */
static inline uint32_t VnmSysStringLen(const BSTR s)
{
    uint32_t bytes;
    if (!s) return 0;
    memcpy(&bytes, (const unsigned char*)s - 4, 4);
    return bytes / 2u;
}

static inline uint32_t VnmSysStringByteLen(const BSTR s)
{
    uint32_t bytes;
    if (!s) return 0;
    memcpy(&bytes, (const unsigned char*)s - 4, 4);
    return bytes;
}

static inline void VnmSysFreeString(BSTR s)
{
    if (s) free((unsigned char*)s - 4);
}

#ifdef __cplusplus
}
#endif

#endif
