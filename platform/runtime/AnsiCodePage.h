#pragma once
// The system's ANSI code page of the suite's Windows machines, Windows-1252, in which its settings
// files and the text files it writes are held. Qt's codec does the work.

#include <QByteArray>
#include <QString>

// The bytes as Windows-1252 text; the five bytes the code page leaves open (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters of the same number, as Windows reads them.
QString FromAnsi(const QByteArray& bytes);

// The text in Windows-1252; a character the code page lacks (C1 control characters included)
// becomes one "?".
QByteArray ToAnsi(const QString& text);
