#pragma once

#include <QByteArray>

class QTextDocument;

namespace zarno::rtf {

// The document as standard rich text: fonts, sizes, bold, italic,
// underline, strikethrough, colours, alignment, bullets, line breaks, tabs
// and PNG pictures. Reading the result back gives the same document.
QByteArray write(const QTextDocument& document);

} // namespace zarno::rtf
