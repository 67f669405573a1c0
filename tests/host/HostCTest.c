/* A host written in C: loads CNmRuvel.vrlx with dlopen and walks the module's lifecycle through its
   exports, as a host in any language would. Usage: test_host_c PATH/CNmRuvel.vrlx */

#define _XOPEN_SOURCE 700 /* mkdtemp, nftw */

#include "host/CNmRuvelApi.h"

#include <dlfcn.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <uchar.h>
#include <sys/wait.h>
#include <unistd.h>

static int passed = 0;
static int failed = 0;

#define CHECK(cond, what)                                                                                              \
    do {                                                                                                               \
        if (cond) {                                                                                                    \
            ++passed;                                                                                                  \
            printf("ok   %s\n", what);                                                                                 \
        } else {                                                                                                       \
            ++failed;                                                                                                  \
            printf("FAIL %s (%s:%d: %s)\n", what, __FILE__, __LINE__, #cond);                                          \
        }                                                                                                              \
    } while (0)

static int wide_equals(const VnmWideChar* a, const char16_t* b)
{
    if (!a) return 0;
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

static int bstr_equals(BSTR s, const char16_t* text)
{
    uint32_t n = 0;
    while (text[n]) ++n;
    return s && VnmSysStringLen(s) == n && wide_equals(s, text);
}

/* What the module writes on standard error while fn(arg) runs. */
static FILE* capture_file;
static int saved_stderr = -1;

static void capture_begin(void)
{
    fflush(stderr);
    capture_file = tmpfile();
    saved_stderr = dup(2);
    dup2(fileno(capture_file), 2);
}

static char* capture_end(void)
{
    long size;
    char* text;
    fflush(stderr);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    size = ftell(capture_file);
    text = (char*)calloc((size_t)size + 1, 1);
    rewind(capture_file);
    if (size > 0 && fread(text, 1, (size_t)size, capture_file) != (size_t)size) text[0] = 0;
    fclose(capture_file);
    return text;
}

/* The main window's creation reaches its database: the loads use the demo database, made here in
   a folder of the test's own and removed at the end. */
static char db_dir[] = "/tmp/vnm_host_c_XXXXXX";
static char db_path[256];
static char16_t db16[256];

static int make_database(void)
{
    pid_t pid;
    int status = 0;
    size_t i;
    if (!mkdtemp(db_dir)) return 0;
    snprintf(db_path, sizeof db_path, "%s/vnmruvel.db", db_dir);
    for (i = 0; db_path[i]; ++i) db16[i] = (char16_t)(unsigned char)db_path[i];
    db16[i] = 0;
    pid = fork();
    if (pid == 0) {
        execl(VNM_DEMO_DB_PROGRAM, VNM_DEMO_DB_PROGRAM, db_path, (char*)0);
        _exit(127);
    }
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static int remove_entry(const char* path, const struct stat* st, int flag, struct FTW* ftw)
{
    (void)st;
    (void)flag;
    (void)ftw;
    return remove(path);
}

static void remove_database(void)
{
    nftw(db_dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

/* True when text ends with tail. */
static int ends_with(const char* text, const char* tail)
{
    size_t n = strlen(text), m = strlen(tail);
    return n >= m && strcmp(text + n - m, tail) == 0;
}

static void* need(void* lib, const char* name)
{
    void* p = dlsym(lib, name);
    if (!p) {
        printf("FAIL export %s missing\n", name);
        ++failed;
    }
    return p;
}

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : VNM_MODULE_PATH;
    const char16_t* guid = u"{8E6D5C5E-5103-45B2-AB9A-A3831E1E16DD}";
    const char16_t* name = u"VNmRuvelBD.VNmRuvel";
    char16_t token[17];
    const char* token8 = VNM_PUBLIC_KEY_TOKEN;
    int i;
    void* lib;
    PFN_VNuLoadDll load;
    PFN_VNuLoadDllW loadW;
    PFN_VNuUnLoadDll unload;
    PFN_getServerText guidNet, nameNet, publicT;
    PFN_getServerTextW guidNetW, nameNetW, publicTW;
    PFN_CambiarAltura altura;
    PFN_CambiarTamano tamano;
    PFN_CambiarTamanoW tamanoW;
    const VnmWideChar *p1 = 0, *p2 = 0, *guidAddr = 0;
    VnmWindowHandle h1, h2;
    char* err;

    for (i = 0; i < 16; ++i) token[i] = (char16_t)token8[i];
    token[16] = 0;

    lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        printf("FAIL dlopen %s: %s\n0 passed, 1 failed\n", path, dlerror());
        return 1;
    }
    load = (PFN_VNuLoadDll)need(lib, "VNuLoadDll");
    loadW = (PFN_VNuLoadDllW)need(lib, "VNuLoadDllW");
    unload = (PFN_VNuUnLoadDll)need(lib, "VNuUnLoadDll");
    guidNet = (PFN_getServerText)need(lib, "getServerGuidNet");
    nameNet = (PFN_getServerText)need(lib, "getServerNameNet");
    publicT = (PFN_getServerText)need(lib, "getServerPublicT");
    guidNetW = (PFN_getServerTextW)need(lib, "getServerGuidNetW");
    nameNetW = (PFN_getServerTextW)need(lib, "getServerNameNetW");
    publicTW = (PFN_getServerTextW)need(lib, "getServerPublicTW");
    altura = (PFN_CambiarAltura)need(lib, "CambiarAltura");
    tamano = (PFN_CambiarTamano)need(lib, "CambiarTamano");
    tamanoW = (PFN_CambiarTamanoW)need(lib, "CambiarTamanoW");
    if (failed) {
        printf("%d passed, %d failed\n", passed, failed);
        return 1;
    }

    CHECK(make_database(), "the demo database is made for the loads");

    /* Before any load: the identity functions answer, the C forms with one static address. */
    guidNetW(&p1);
    guidNetW(&p2);
    CHECK(wide_equals(p1, guid), "getServerGuidNetW before a load gives the GUID");
    CHECK(p1 == p2, "getServerGuidNetW stores the same address every time");
    guidAddr = p1;
    nameNetW(&p1);
    nameNetW(&p2);
    CHECK(wide_equals(p1, name) && p1 == p2, "getServerNameNetW gives the name at one address");
    publicTW(&p1);
    publicTW(&p2);
    CHECK(wide_equals(p1, token) && p1 == p2, "getServerPublicTW gives the build's token at one address");
    guidNetW(0); /* a null address: nothing to store, no crash */
    {
        BSTR g = guidNet(), n = nameNet(), t = publicT();
        CHECK(bstr_equals(g, guid), "getServerGuidNet gives a new system string with the GUID");
        CHECK(bstr_equals(n, name), "getServerNameNet gives the name");
        CHECK(bstr_equals(t, token), "getServerPublicT gives the token");
        BSTR again = guidNet();
        CHECK(g != again, "each runtime identity call allocates anew");
        VnmSysFreeString(again);
        VnmSysFreeString(g);
        VnmSysFreeString(n);
        VnmSysFreeString(t);
    }

    /* Resize and unload before a load do nothing. */
    {
        VnmUString a = VnmUStrFromWide(u"abc"), b = VnmUStrFromWide(u"100");
        capture_begin();
        altura(300);
        tamano(640, 480);
        tamanoW(a, b);
        unload();
        err = capture_end();
        CHECK(err[0] == 0, "resize and unload before a load do nothing and report nothing");
        free(err);
        VnmUStrRelease(a);
        VnmUStrRelease(b);
    }

    /* A load with null pointers: every text empty, so the main window has no database to reach
       and the load fails with the message; the first argument is not read. */
    capture_begin();
    h1 = loadW((intptr_t)0x7fffffff, 0, 0, 0, 0, 0, 0, 0, 0);
    err = capture_end();
    CHECK(h1 == 0, "VNuLoadDllW with null texts fails: no database");
    CHECK(ends_with(err, "Protocolo de base de datos no soportado: ''\n"), "the failed load writes its message");
    free(err);
    unload();

    h1 = loadW((intptr_t)0x7fffffff, u"SQLITE", db16, 0, 0, 0, 0, 0, 0);
    CHECK(h1 != 0, "VNuLoadDllW with a database and null texts otherwise returns a window handle");
    p2 = 0;
    guidNetW(&p2);
    CHECK(p2 == guidAddr, "while loaded getServerGuidNetW stores the same address as before the load");

    /* Resizing the loaded window. */
    {
        VnmUString w = VnmUStrFromWide(u"800"), hgt = VnmUStrFromWide(u"600"), bad = VnmUStrFromWide(u"abc");
        capture_begin();
        altura(300);
        tamano(640, 480);
        tamanoW(w, hgt);
        err = capture_end();
        CHECK(err[0] == 0, "resizing with numbers reports nothing");
        free(err);
        capture_begin();
        tamanoW(w, bad);
        err = capture_end();
        CHECK(strcmp(err, "'abc' no es un valor entero válido\n") == 0,
              "CambiarTamanoW with a second text that is not a number reports the conversion error");
        free(err);
        CHECK(VnmUStrLength(bad) == 3 && VnmUStrHeader(bad)->refCnt == 1, "the host's texts stay the host's");
        VnmUStrRelease(w);
        VnmUStrRelease(hgt);
        VnmUStrRelease(bad);
    }

    /* Unload, and everything after it does nothing. */
    unload();
    capture_begin();
    unload();
    altura(100);
    tamano(10, 10);
    {
        VnmUString a = VnmUStrFromWide(u"x");
        tamanoW(a, a);
        VnmUStrRelease(a);
    }
    err = capture_end();
    CHECK(err[0] == 0, "a second unload and resizes after the unload do nothing");
    free(err);

    /* Argument 9 with and without ";", the logon texts, and the runtime form. */
    h1 = loadW(0, u"SQLITE", db16, u"", u"ana", u"secreto", u"1", u"uno \"dos tres\" AND X = 1", u"2.5;2024-03-15");
    CHECK(h1 != 0, "VNuLoadDllW with a version and a date returns a handle");
    unload();
    h1 = loadW(0, u"SQLITE", db16, u"", u"ana", u"secreto", u"1", u"   ", u"2.5");
    CHECK(h1 != 0, "VNuLoadDllW with a version and no \";\" returns a handle");
    unload();
    {
        BSTR s[8];
        const char16_t* t[8] = {u"SQLITE", db16, u"", u"ana", u"secreto", u"1", u"", u";2024-03-15"};
        for (i = 0; i < 8; ++i) s[i] = VnmSysAllocString(t[i]);
        h1 = load(-1, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
        CHECK(h1 != 0, "VNuLoadDll with system strings returns a handle");
        CHECK(VnmSysStringLen(s[7]) == 11, "the host's system strings stay the host's");
        for (i = 0; i < 8; ++i) VnmSysFreeString(s[i]);
        unload();
    }

    /* The runtime form lets a failure out as an exception, which a C host cannot catch: only the
       protocol and the database are given. */
    {
        BSTR protocol = VnmSysAllocString(u"SQLITE"), database = VnmSysAllocString(db16);
        h1 = load(42, protocol, database, 0, 0, 0, 0, 0, 0);
        CHECK(h1 != 0, "VNuLoadDll with null system strings but the database returns a handle");
        VnmSysFreeString(protocol);
        VnmSysFreeString(database);
        unload();
    }

    /* A second load without an unload makes a second window. */
    h1 = loadW(0, u"SQLITE", db16, 0, 0, 0, 0, 0, 0);
    h2 = loadW(0, u"SQLITE", db16, 0, 0, 0, 0, 0, 0);
    CHECK(h1 != 0 && h2 != 0 && h1 != h2, "a second load returns the handle of a second window");
    unload();

    p1 = 0;
    guidNetW(&p1);
    CHECK(p1 == guidAddr && wide_equals(p1, guid), "after the unload getServerGuidNetW stores the same address");

    dlclose(lib);
    remove_database();
    printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
