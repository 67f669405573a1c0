#pragma once
// Stands for drive C: of Windows: the module's fixed locations ("C:\VELKOR\Version\Textos.ini",
// "C:\Velkor\Duvo\nm\wrk\MailLog.txt", "C:\Integracion\") keep their names and lie under one local folder.

#include "platform/runtime/UnicodeString.h"

class TWindowsPaths {
public:
    // The local folder that stands for "C:\": $VNMRUVEL_DRIVE_C when set, else
    // $XDG_DATA_HOME/vnmruvel/C (~/.local/share/vnmruvel/C). It is not created here.
    static UnicodeString DriveCRoot();

    // The local path of a Windows path on drive C: under DriveCRoot(). Raises EInOutError for
    // another drive, a path without a drive or a ".." component.
    static UnicodeString Map(const UnicodeString& windowsPath);

    // The suite's program folder, where its programs' modules (VBiEmple.vrlx, ...) and its host
    // are installed: $VNMRUVEL_PROGRAM_FOLDER when set, else "C:\VELKOR\Version" on drive C:.
    static UnicodeString SuiteProgramFolder();
};
