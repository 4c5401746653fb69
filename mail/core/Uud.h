#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace zarno::mail {

// A leaf of a parsed message, in document order.
struct MailPart {
    QString name;          // the file name an attachment carries; empty for body text
    QByteArray mimeType;   // lower case, "text/plain" when the part names none
    bool attachment = false;
    QByteArray content;    // transfer encoding undone, charset untouched
    QByteArray charset;    // as the part names it; empty when it names none
};

// The message's readable body: HTML when an alternative offers it, else the
// plain text parts; decoded to Unicode.
struct MailBody {
    QString text;
    bool html = false;
    bool found = false; // false: the message has no body part at all
};

// The encoder: splits a stored message into its parts and writes outgoing
// attachments as MIME body parts. Parsing works on the bytes in memory and is
// bounded: deep nesting and huge part counts are cut off, and a truncated
// message gives the parts that are readable.
class Uud {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxParts = 500;

    void Reset();
    // 0 when the message was parsed; then the parts are ready.
    long LoadMessage(const QByteArray& message);

    int PartCount() const { return int(m_parts.size()); }
    // The attachment's file name, "UNKNOWN" for a body part.
    QString PartName(int index) const;
    const MailPart* part(int index) const;
    const std::vector<MailPart>& parts() const { return m_parts; }
    int attachmentCount() const;
    MailBody body() const { return m_body; }

    // Writes the decoded part to target, mode 0600, through a temporary file
    // renamed into place; 0 on success.
    long DecodePart(int index, const QString& target) const;

    // Writes a MIME body part for the file at source into target: its headers
    // (type from the file, the name in RFC 2231 form where it is not plain
    // ASCII) and the content as base64 lines of 76 characters. 0 on success.
    static long EncodeFile(const QString& source, const QString& target, const QString& partName);
    static QByteArray encodePart(const QByteArray& content, const QString& partName,
                                 const QByteArray& mimeType);

private:
    std::vector<MailPart> m_parts;
    MailBody m_body;
};

// A name that is safe to create in any folder: the last path component with
// no separator or control character, never starting with a dot (it becomes
// "_") nor ending in a dot or blank, at most kMaxFileNameBytes of UTF-8 cut
// between characters and keeping its extension, and fallback when nothing is
// left.
constexpr qsizetype kMaxFileNameBytes = 255;
constexpr qsizetype kMaxExtension = 16;
QString safeFileName(const QString& name, const QString& fallback = QStringLiteral("attachment"));

// Writes data to path, mode 0600, under a temporary name renamed into place.
bool writePrivateFile(const QString& path, const QByteArray& data);

} // namespace zarno::mail
