#include "platform/runtime/AnsiCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QList>
#include <QStringView>

namespace {
constexpr const char* kCodePage = "windows-1252";

bool IsC1Control(char32_t c)
{
    return c >= 0x80 && c <= 0x9F;
}
}  // namespace

QString FromAnsi(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray ToAnsi(const QString& text)
{
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    bool c1 = false;
    for (QChar c : text) c1 = c1 || IsC1Control(c.unicode());
    if (!encoder.hasError() && !c1) return bytes;
    // The codec's own stand-in for a missing character (SUB) and its mapping of the C1 controls
    // to the open bytes are not the runtime's: character by character, "?" for each of those.
    bytes.clear();
    for (char32_t c : QStringView(text).toUcs4()) {
        if (c < 0x80) {
            bytes.append(char(c));
            continue;
        }
        encoder.resetState();
        const char32_t one[1] = {c};
        const QByteArray b = IsC1Control(c) ? QByteArray() : encoder.encode(QString::fromUcs4(one, 1));
        bytes.append(!encoder.hasError() && b.size() == 1 ? b : QByteArrayLiteral("?"));
    }
    return bytes;
}
