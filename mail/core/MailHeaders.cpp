// GLib's headers come before any of Qt's.
#include <gmime/gmime.h>

#include "mail/core/MailHeaders.h"

#include <QRegularExpression>

#include <mutex>

namespace zarno::mail {

namespace {

void initMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// The header block with the blank line that ends it; the whole text when it
// has none.
QByteArray headerBlock(const QByteArray& message)
{
    if (message.startsWith("\r\n") || message.startsWith('\n'))
        return QByteArray("\r\n");
    qsizetype end = message.indexOf("\r\n\r\n");
    const qsizetype bare = message.indexOf("\n\n");
    if (bare >= 0 && (end < 0 || bare < end))
        return message.left(bare + 2);
    if (end >= 0)
        return message.left(end + 4);
    return message + "\r\n\r\n";
}

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

// Whether text still holds an encoded word ("=?charset?B?...?=").
bool hasEncodedWord(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("=\\?[^?\\s]+\\?[BbQq]\\?[^?\\s]*\\?="));
    return text.contains(word);
}

} // namespace

MailHeaders readMailHeaders(const QByteArray& message)
{
    initMime();
    const QByteArray block = headerBlock(message);
    GMimeStream* stream =
        g_mime_stream_mem_new_with_buffer(block.constData(), size_t(block.size()));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_object_unref(stream);
    GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);

    MailHeaders headers;
    if (!parsed)
        return headers;
    GMimeObject* object = GMIME_OBJECT(parsed);
    GMimeHeaderList* list = g_mime_object_get_header_list(object);
    if (g_mime_header_list_contains(list, "From")) {
        InternetAddressList* from = g_mime_message_get_from(parsed);
        char* text = from ? internet_address_list_to_string(from, nullptr, FALSE) : nullptr;
        headers.from = fromUtf8(text);
        g_free(text);
        // A sender that is no address at all still shows as written, and one
        // whose name and address were sent inside one encoded word decoded.
        if (headers.from->isEmpty() || hasEncodedWord(*headers.from)) {
            char* raw =
                g_mime_utils_header_decode_text(nullptr, g_mime_object_get_header(object, "From"));
            headers.from = fromUtf8(raw).simplified();
            g_free(raw);
        }
    }
    if (g_mime_header_list_contains(list, "Subject"))
        headers.subject = fromUtf8(g_mime_message_get_subject(parsed)).simplified();
    if (const char* path = g_mime_object_get_header(object, "Return-Path"))
        headers.returnPath = fromUtf8(path).simplified();
    g_object_unref(parsed);
    return headers;
}

MailSummary summarizeMail(const MailHeaders& headers)
{
    const QString from = headers.from.value_or(QStringLiteral("From=Error "));
    const QString subject = headers.subject.value_or(QStringLiteral("Subject=Error "));
    MailSummary summary;
    summary.subject = (from + QStringLiteral("\r\nSubj:") + subject).left(255);
    summary.subject2 = subject.left(255);
    if (!headers.returnPath) {
        summary.replyTo = QStringLiteral("No reply address");
    } else {
        QString path = *headers.returnPath;
        if (path.startsWith(QLatin1Char('<')))
            path.remove(0, 1);
        if (path.endsWith(QLatin1Char('>')))
            path.chop(1);
        summary.replyTo = path;
    }
    return summary;
}

} // namespace zarno::mail
