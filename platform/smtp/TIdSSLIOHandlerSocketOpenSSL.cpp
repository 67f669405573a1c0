/*
 * Keeps the count of live handlers; the constructor adds one and the destructor takes it away.
 */
#include "platform/smtp/TIdSSLIOHandlerSocketOpenSSL.h"

namespace {
int liveHandlers = 0;
}

TIdSSLIOHandlerSocketOpenSSL::TIdSSLIOHandlerSocketOpenSSL()
{
    ++liveHandlers;
}

TIdSSLIOHandlerSocketOpenSSL::~TIdSSLIOHandlerSocketOpenSSL()
{
    --liveHandlers;
}

int TIdSSLIOHandlerSocketOpenSSL::LiveInstances()
{
    return liveHandlers;
}
