#pragma once
// PAM tests preload pam_wrapper, which opens libpam with RTLD_DEEPBIND: the address sanitizer's
// runtime refuses that, so in a sanitizer build these tests skip, saying why.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define VNM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VNM_SANITIZED 1
#endif
#endif

#ifdef VNM_SANITIZED
#define VNM_SKIP_UNDER_SANITIZERS_FOR_PAM_WRAPPER()                                                                    \
    GTEST_SKIP() << "pam_wrapper opens libpam with RTLD_DEEPBIND, which the address sanitizer's runtime "              \
                    "refuses; the PAM logon is tested in the normal build"
#else
#define VNM_SKIP_UNDER_SANITIZERS_FOR_PAM_WRAPPER() static_cast<void>(0)
#endif
