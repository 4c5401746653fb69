#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace zarno::rtf {

// Files beyond this size are refused rather than read.
constexpr qsizetype kMaxInputBytes = 64 * 1024 * 1024;
// Groups nested deeper than this are refused: no real document comes near it.
constexpr int kMaxGroupDepth = 256;

// Text that starts with "{\rtf" is rich text; anything else is plain text.
bool isRtf(const QByteArray& data);

enum class ReadResult { Ok, TooLarge, TooDeep };

// Reads rich text into the document, replacing what it held. Truncated or
// damaged input is read as far as it goes; only oversized or too deeply
// nested input is refused, and then the document is left as it was.
// Runs in time linear in the input.
ReadResult read(const QByteArray& data, QTextDocument& document);

// Plain text as the editor shows it: UTF-8 when it is valid UTF-8,
// Windows-1252 otherwise.
QString decodePlainText(const QByteArray& data);

} // namespace zarno::rtf
