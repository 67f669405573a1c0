#pragma once
// A text file written the way the runtime writes one on Windows: in the system's ANSI code page
// (Windows-1252), each line ended by CR LF.

#include "platform/runtime/UnicodeString.h"

#include <QByteArray>
#include <QFile>

class TAnsiTextFile {
public:
    // Creates the file, or empties it when it exists. Its folder must exist; it is not created.
    // Raises EInOutError when the file cannot be opened for writing.
    explicit TAnsiTextFile(const UnicodeString& localPath);
    // Closes the file if Close() was not called, without raising.
    ~TAnsiTextFile();

    TAnsiTextFile(const TAnsiTextFile&) = delete;
    TAnsiTextFile& operator=(const TAnsiTextFile&) = delete;

    // Writes the text and CR LF. Raises EInOutError when the bytes cannot be written.
    void WriteLine(const UnicodeString& line);
    // Closes the file. Raises EInOutError when closing fails.
    void Close();

    // The text in Windows-1252; a character the code page lacks becomes "?".
    static QByteArray Encode(const UnicodeString& text);

private:
    QFile FFile;
};
