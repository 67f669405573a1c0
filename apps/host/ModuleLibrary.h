#pragma once
// CNmRuvel.vrlx as the host sees it: the library opened with dlopen and its exports.

#include "host/CNmRuvelApi.h"

#include <QString>

// What the host passes to the load, besides the protocol and the unread first argument.
struct LogonData {
    QString database;  // the alias: the SQLite file, or the PostgreSQL database's name
    QString server;  // empty: SQLite; else the PostgreSQL server, "HOST" or "HOST:PORT"
    QString user;
    QString password;  // never shown, logged or written
    QString company;
    QString extraParams;
    QString versionDate;  // "version;date"
};

class ModuleLibrary {
public:
    ModuleLibrary() = default;
    ~ModuleLibrary();  // the library itself stays in the process: it is built never to unload
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    bool Open(const QString& path, QString* error);
    bool IsOpen() const { return FLibrary != nullptr; }

    QString ServerGuidNet() const;
    QString ServerNameNet() const;
    QString PublicKeyToken() const;

    // Calls VNuLoadDllW; on failure answers 0 and puts in *error what the module reported.
    VnmWindowHandle Load(const LogonData& logon, QString* error);
    bool IsLoaded() const { return FLoaded; }
    void Resize(int width, int height);  // CambiarTamano
    void Unload();  // VNuUnLoadDll; a second call does nothing

private:
    void* FLibrary = nullptr;
    bool FLoaded = false;
    PFN_VNuLoadDllW FLoadW = nullptr;
    PFN_VNuUnLoadDll FUnload = nullptr;
    PFN_getServerTextW FGuidNetW = nullptr;
    PFN_getServerTextW FNameNetW = nullptr;
    PFN_getServerTextW FPublicTW = nullptr;
    PFN_CambiarTamano FCambiarTamano = nullptr;
};
