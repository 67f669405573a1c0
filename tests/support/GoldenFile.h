/*
 * Compares a test's text with a stored file, or stores the text when the environment asks for it.
 * MatchesGolden finds the file through GoldenPath, then takes one of two ways: write and report
 * success, or read and compare. A mismatch leaves the actual text in a second folder and names the
 * first differing line in the returned result.
 */
#pragma once
// A test's long expected text kept as a file under tests/golden, diffed by the test.
// `scripts/update-golden` (VNM_UPDATE_GOLDEN=1) writes the missing or changed files for review.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>

#ifndef VNM_SOURCE_DIR
#error "VNM_SOURCE_DIR must name the source tree"
#endif

inline QString GoldenPath(const QString& name)
{
    return QStringLiteral(VNM_SOURCE_DIR "/tests/golden/") + name;
}

// `name` is relative to tests/golden ("report/pagina1.txt"); the text is compared byte for byte.
inline ::testing::AssertionResult MatchesGolden(const QString& name, const QString& actual)
{
    const QString path = GoldenPath(name);
    const QByteArray actualBytes = actual.toUtf8();
    // Unset or non-numeric values read as 0 and lead to the comparison. In update mode nothing is
    // compared, so success means just that the bytes were written.
    if (qEnvironmentVariableIntValue("VNM_UPDATE_GOLDEN") == 1) {
        // Opening a QFile for writing does not create folders, so a name such as
        // "report/pagina1.txt" needs its folder made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(actualBytes) != actualBytes.size())
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
            << "no golden file " << path.toStdString() << "; scripts/update-golden writes it";
    const QByteArray expectedBytes = in.readAll();
    if (expectedBytes == actualBytes) return ::testing::AssertionSuccess();

    // Kept beside the build for a diff by hand.
    const QString actualPath = QStringLiteral(VNM_BINARY_DIR "/golden-actual/") + name;
    QDir().mkpath(QFileInfo(actualPath).absolutePath());
    QFile kept(actualPath);
    if (kept.open(QIODevice::WriteOnly)) kept.write(actualBytes);

    const QStringList expectedLines = QString::fromUtf8(expectedBytes).split(QLatin1Char('\n'));
    const QStringList actualLines = actual.split(QLatin1Char('\n'));
    qsizetype line = 0;
    while (line < expectedLines.size() && line < actualLines.size() && expectedLines[line] == actualLines[line]) ++line;
    auto at = [](const QStringList& lines, qsizetype i) {
        return i < lines.size() ? lines[i].toStdString() : std::string("<end of text>");
    };
    return ::testing::AssertionFailure() << "differs from " << path.toStdString() << " at line " << (line + 1)
                                         << "\n  golden: " << at(expectedLines, line)
                                         << "\n  actual: " << at(actualLines, line)
                                         << "\n  whole text: " << actualPath.toStdString()
                                         << "\n  scripts/update-golden writes it after review";
}
