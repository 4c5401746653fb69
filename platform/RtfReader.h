#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace zarno::rtf {

// Files beyond this size are refused rather than read.
constexpr qsizetype kMaxInputBytes = 64 * 1024 * 1024;
// Groups nested deeper than this are refused: no real document comes near it.
constexpr int kMaxGroupDepth = 256;

// What the editor has no format of its own for is kept in these properties
// of the document's formats, so that it is written back as it was read.
//
// Hidden text is held by a single object character that the editor lays out
// with no width and draws as nothing; the text and its formats are that
// character's properties. It can never show as visible text, is saved
// hidden and leaves the plain text of the document.
constexpr int kHiddenTextObject = QTextFormat::UserObject + 1;
constexpr int kHiddenTextProperty = QTextFormat::UserProperty + 1;
// Underlines drawn as a single line but written back as read: "uldb",
// "ulw", "ulth" and the other kinds the editor cannot draw.
constexpr int kUnderlineWordProperty = QTextFormat::UserProperty + 2;

// Makes the document lay out and draw hidden text as nothing. Reading does
// this for the document it fills; an editor whose document takes pasted
// text calls it once.
void prepareDocument(QTextDocument& document);

// Text that starts with "{\rtf" is rich text; anything else is plain text.
bool isRtf(const QByteArray& data);

enum class ReadResult { Ok, TooLarge, TooDeep };

// The document's text as it shows: hidden text left out.
QString shownText(const QTextDocument& document);

// Reads rich text into the document, replacing what it held. Truncated or
// damaged input is read as far as it goes; only oversized or too deeply
// nested input is refused, and then the document is left as it was.
// Runs in time linear in the input.
ReadResult read(const QByteArray& data, QTextDocument& document);

// Plain text as the editor shows it: UTF-8 when it is valid UTF-8,
// Windows-1252 otherwise.
QString decodePlainText(const QByteArray& data);

} // namespace zarno::rtf
