/*
 * Turns a message's fields into the bytes that go over SMTP. Serialize() builds a GMime tree from
 * the headers, then the text part, and writes it to a memory stream, from which the result is
 * copied. It leaves the message's fields unchanged, and each call takes a new date and Message-Id.
 * GMime objects are reference counted, so the code drops its own reference once a parent holds
 * one.
 */
#include "platform/smtp/TIdMessage.h"

#include "platform/runtime/Clock.h"
#include "platform/smtp/EIdException.h"
#include "platform/smtp/GMimeLibrary.h"
#include "platform/smtp/IdConsts.h"

#include <QRegularExpression>

#include <gmime/gmime.h>

namespace {

int liveMessages = 0;

// Releases a GObject at the end of a scope.
template <typename T> struct GObjectRef {
    T* object;
    // Takes over the caller's reference without adding one; null is allowed.
    explicit GObjectRef(T* o) : object(o) { }
    ~GObjectRef()
    {
        if (object) g_object_unref(object);
    }
    // A copy would release the same reference twice.
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

void addMailbox(InternetAddressList* list, const TIdEMailAddressItem& item)
{
    InternetAddress* mailbox = internet_address_mailbox_new(item.Name().toUtf8().constData(),
                                                            item.Address().toUtf8().constData());
    // UTF-8 encoded words rather than the narrowest charset GMime would pick.
    internet_address_set_charset(mailbox, "utf-8");
    internet_address_list_add(list, mailbox);
    // The list took its own reference when the mailbox was added.
    g_object_unref(mailbox);
}

// The domain of the Message-Id: the sender's, when it is a plain host name; never a lookup of
// our own host name.
QByteArray messageIdDomain(const QString& senderAddress)
{
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const qsizetype at = senderAddress.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? senderAddress.mid(at + 1) : QString();
    return hostName.match(domain).hasMatch() ? domain.toLatin1() : QByteArrayLiteral("localhost");
}

}  // namespace

TIdMessage::TIdMessage()
{
    ++liveMessages;
}

TIdMessage::~TIdMessage()
{
    --liveMessages;
}

int TIdMessage::LiveInstances()
{
    return liveMessages;
}

void TIdMessage::SetBodyText(const QString& text)
{
    // CR LF has to come first in the pattern, or each such pair would count as two breaks.
    // "a\r\nb\r\n" splits into "a", "b" and "", and the last entry is dropped; an empty text
    // leaves no lines.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    FBody = lines;
}

QByteArray TIdMessage::Serialize() const
{
    GMimeLibrary::Initialize();

    GObjectRef<GMimeMessage> message(g_mime_message_new(TRUE));
    addMailbox(g_mime_message_get_from(message.object), FFrom);
    for (const TIdEMailAddressItem& item : FRecipients.Items()) addMailbox(g_mime_message_get_to(message.object), item);
    g_mime_message_set_subject(message.object, FSubject.toUtf8().constData(), "utf-8");

    GDateTime* now = g_date_time_new_from_unix_local(Clock::Now().toSecsSinceEpoch());
    g_mime_message_set_date(message.object, now);
    // GDateTime is not a GObject, so GObjectRef cannot release it.
    g_date_time_unref(now);
    char* messageId = g_mime_utils_generate_message_id(messageIdDomain(FFrom.Address()).constData());
    g_mime_message_set_message_id(message.object, messageId);
    g_free(messageId);

    QByteArray text;
    for (const QString& line : FBody) {
        text += line.toUtf8();
        text += '\n';
    }
    GObjectRef<GMimeTextPart> part(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_charset(part.object, "utf-8");
    GObjectRef<GMimeStream> content(g_mime_stream_mem_new_with_buffer(text.constData(), size_t(text.size())));
    // The default encoding marks the stream as not yet encoded; the transfer encoding chosen below
    // is applied when the message is written.
    GObjectRef<GMimeDataWrapper> wrapper(
        g_mime_data_wrapper_new_with_stream(content.object, GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(part.object), wrapper.object);
    // The content must be set before this step, because GMime examines it to choose the encoding.
    g_mime_part_set_content_encoding(
        GMIME_PART(part.object),
        g_mime_part_get_best_content_encoding(GMIME_PART(part.object), GMIME_ENCODING_CONSTRAINT_7BIT));
    g_mime_message_set_mime_part(message.object, GMIME_OBJECT(part.object));

    // SMTP wants CR LF line ends.
    GMimeFormatOptions* format = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
    GObjectRef<GMimeStream> output(g_mime_stream_mem_new());
    const ssize_t written = g_mime_object_write_to_stream(GMIME_OBJECT(message.object), format, output.object);
    g_mime_format_options_free(format);
    // The format options are already freed here, and the GObjectRef holders release the rest when
    // this throws.
    if (written < 0) throw EIdException(IdConsts::MessageNotBuilt());
    // The array belongs to the output stream, so its bytes are copied before that stream is
    // released on return.
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(output.object));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}
