// GLib's headers come before any of Qt's.
#include <gmime/gmime.h>

#include "mail/core/Uud.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>

#include <mutex>

namespace zarno::mail {

namespace {

void initMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

QByteArray streamBytes(GMimeStream* stream)
{
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    return bytes ? QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len))
                 : QByteArray();
}

QByteArray decodedContent(GMimePart* part)
{
    GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
    if (!wrapper)
        return {};
    GMimeStream* stream = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(wrapper, stream);
    QByteArray content = streamBytes(stream);
    g_object_unref(stream);
    return content;
}

QByteArray objectBytes(GMimeObject* object)
{
    GMimeStream* stream = g_mime_stream_mem_new();
    g_mime_object_write_to_stream(object, nullptr, stream);
    QByteArray bytes = streamBytes(stream);
    g_object_unref(stream);
    return bytes;
}

QByteArray mimeTypeOf(GMimeObject* object)
{
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (!type)
        return QByteArrayLiteral("text/plain");
    char* text = g_mime_content_type_get_mime_type(type);
    QByteArray mime = QByteArray(text ? text : "text/plain").toLower();
    g_free(text);
    return mime;
}

QString textOf(GMimePart* part)
{
    if (GMIME_IS_TEXT_PART(part)) {
        if (char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part))) {
            QString result = QString::fromUtf8(text);
            g_free(text);
            return result;
        }
    }
    return QString::fromLatin1(decodedContent(part));
}

struct Walk {
    std::vector<MailPart>& parts;
    QString firstHtml;
    bool htmlFound = false;
    QStringList plain;
};

void walk(GMimeObject* object, int depth, Walk& w)
{
    if (int(w.parts.size()) >= Uud::kMaxParts || depth > Uud::kMaxDepth)
        return;
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            walk(g_mime_multipart_get_part(multipart, i), depth + 1, w);
        return;
    }
    MailPart leaf;
    leaf.mimeType = mimeTypeOf(object);
    if (GMIME_IS_MESSAGE_PART(object)) {
        // A forwarded message is handed on whole, as a file of its own.
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        leaf.attachment = true;
        const char* name = g_mime_object_get_content_disposition_parameter(object, "filename");
        leaf.name = safeFileName(QString::fromUtf8(name ? name : ""), QStringLiteral("message.eml"));
        if (inner)
            leaf.content = objectBytes(GMIME_OBJECT(inner));
        w.parts.push_back(std::move(leaf));
        return;
    }
    if (!GMIME_IS_PART(object))
        return;
    GMimePart* part = GMIME_PART(object);
    const char* fileName = g_mime_part_get_filename(part);
    const char* disposition = g_mime_object_get_disposition(object);
    leaf.attachment = (fileName && *fileName) ||
                      (disposition && g_ascii_strcasecmp(disposition, "attachment") == 0);
    if (leaf.attachment)
        leaf.name = safeFileName(QString::fromUtf8(fileName ? fileName : ""));
    if (GMimeContentType* type = g_mime_object_get_content_type(object))
        if (const char* charset = g_mime_content_type_get_parameter(type, "charset"))
            leaf.charset = charset;
    leaf.content = decodedContent(part);
    if (!leaf.attachment) {
        if (leaf.mimeType == "text/html") {
            if (!w.htmlFound)
                w.firstHtml = textOf(part);
            w.htmlFound = true;
        } else if (leaf.mimeType == "text/plain") {
            w.plain.append(textOf(part));
        }
    }
    w.parts.push_back(std::move(leaf));
}

QByteArray quotedParameter(const char* key, const QString& value)
{
    QString clean;
    for (const QChar c : value)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            clean.append(c);
    bool ascii = true;
    for (const QChar c : clean)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QByteArray v = clean.toLatin1();
        v.replace('\\', "\\\\").replace('"', "\\\"");
        return QByteArray(key) + "=\"" + v + '"';
    }
    // RFC 2231: charset, empty language, then the octets percent-encoded.
    return QByteArray(key) + "*=UTF-8''" +
           clean.toUtf8().toPercentEncoding(QByteArrayLiteral("!#$&+-.^_`|~"));
}

} // namespace

void Uud::Reset()
{
    m_parts.clear();
    m_body = {};
}

long Uud::LoadMessage(const QByteArray& message)
{
    Reset();
    initMime();
    GMimeStream* stream =
        g_mime_stream_mem_new_with_buffer(message.constData(), size_t(message.size()));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_object_unref(stream);
    GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    if (!parsed)
        return 1;
    Walk w{m_parts, {}, false, {}};
    if (GMimeObject* top = g_mime_message_get_mime_part(parsed))
        walk(top, 0, w);
    g_object_unref(parsed);
    if (w.htmlFound) {
        m_body = MailBody{w.firstHtml, true, true};
    } else if (!w.plain.isEmpty()) {
        m_body = MailBody{w.plain.join(QStringLiteral("\r\n")), false, true};
    }
    return 0;
}

QString Uud::PartName(int index) const
{
    const MailPart* p = part(index);
    if (!p)
        return QStringLiteral("(No Data)");
    return p->attachment ? p->name : QStringLiteral("UNKNOWN");
}

const MailPart* Uud::part(int index) const
{
    return index >= 0 && index < PartCount() ? &m_parts[size_t(index)] : nullptr;
}

int Uud::attachmentCount() const
{
    int count = 0;
    for (const MailPart& p : m_parts)
        count += p.attachment ? 1 : 0;
    return count;
}

long Uud::DecodePart(int index, const QString& target) const
{
    const MailPart* p = part(index);
    if (!p)
        return 1;
    return writePrivateFile(target, p->content) ? 0 : 2;
}

QByteArray Uud::encodePart(const QByteArray& content, const QString& partName,
                           const QByteArray& mimeType)
{
    QByteArray out;
    out.reserve(content.size() * 4 / 3 + content.size() / 38 + 512);
    out += "Content-Type: " + (mimeType.isEmpty() ? QByteArray("application/octet-stream")
                                                  : mimeType) +
           ";\r\n " + quotedParameter("name", partName) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment;\r\n " + quotedParameter("filename", partName) + "\r\n";
    out += "\r\n";
    const QByteArray encoded = content.toBase64();
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        out.append(encoded.constData() + at, qMin<qsizetype>(76, encoded.size() - at));
        out += "\r\n";
    }
    return out;
}

long Uud::EncodeFile(const QString& source, const QString& target, const QString& partName)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray content = in.readAll();
    if (in.error() != QFile::NoError)
        return 1;
    static const QMimeDatabase mimes;
    const QByteArray type = mimes.mimeTypeForFileNameAndData(source, content).name().toLatin1();
    return writePrivateFile(target, encodePart(content, partName, type)) ? 0 : 2;
}

namespace {

bool endsBadly(const QString& text)
{
    return !text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace());
}

QString withoutTrailingDotsAndBlanks(QString text)
{
    while (endsBadly(text))
        text.chop(1);
    return text;
}

// The longest start of text that fits into limit bytes of UTF-8, cut
// between two characters, never inside a surrogate pair.
QString fittingStart(const QString& text, qsizetype limit)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = QStringView(text).sliced(i, units).toUtf8().size();
        if (bytes + size > limit)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

} // namespace

QString safeFileName(const QString& name, const QString& fallback)
{
    QString last = name;
    const qsizetype cut = qMax(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        last = last.mid(cut + 1);
    QString clean;
    for (const QChar c : last)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Format)
            clean.append(c);
    // Nothing that names a folder or hides: "." and ".." are gone with the
    // trailing dots, and a leading dot would make a hidden file.
    clean = withoutTrailingDotsAndBlanks(clean.trimmed());
    if (clean.isEmpty())
        return fallback;
    if (clean.front() == QLatin1Char('.'))
        clean.front() = QLatin1Char('_');
    if (clean.toUtf8().size() <= kMaxFileNameBytes)
        return clean;

    // Too long for the file system: the stem gives way, the extension stays.
    QString extension;
    const qsizetype dot = clean.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && clean.size() - dot <= kMaxExtension)
        extension = clean.mid(dot);
    const QString stem = clean.left(clean.size() - extension.size());
    QString shortened = withoutTrailingDotsAndBlanks(
        fittingStart(stem, kMaxFileNameBytes - extension.toUtf8().size()));
    if (shortened.isEmpty())
        shortened = fallback;
    return shortened + extension;
}

bool writePrivateFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size())
        return false;
    if (!file.commit())
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace zarno::mail
