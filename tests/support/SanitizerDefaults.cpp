// The sanitizers' defaults for every program of a VNM_SANITIZE build (linked into each one), so
// that the suite runs under them without any environment of its own. The PAM tests skip there
// (tests/support/PamWrapperSkip.h).

#define VNM_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used))

VNM_SANITIZER_DEFAULT const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

// fontconfig keeps its caches until the process ends and frees none of them: not our leaks.
VNM_SANITIZER_DEFAULT const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

VNM_SANITIZER_DEFAULT const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
