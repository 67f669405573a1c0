#pragma once
// The error of the mail components (Indy's EIdException): connection, TLS, login, time-out and
// sending failures, each with a readable text. The mailbox password is never part of the text.

#include "platform/runtime/Exceptions.h"

VNM_DECLARE_EXCEPTION(EIdException, Exception)
