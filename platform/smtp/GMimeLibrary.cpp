/*
 * Runs g_mime_init on the first call and remembers that in a static flag.
 */
#include "platform/smtp/GMimeLibrary.h"

#include <gmime/gmime.h>

void GMimeLibrary::Initialize()
{
    static bool initialized = false;
    if (!initialized) {
        g_mime_init();
        initialized = true;
    }
}
