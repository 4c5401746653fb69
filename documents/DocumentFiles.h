#pragma once

#include "platform/RtfReader.h"

#include <QString>

class QTextDocument;

namespace zarno::documents {

// Reading an external document: rich text is shown formatted, anything
// else as plain text. The document is replaced only when the file was read.
enum class FileReadResult { Ok, NotReadable, NotAFormat };
FileReadResult readDocumentFile(const QString& path, QTextDocument& document);

// Writes the document's plain text (as UTF-8) or rich text through a
// temporary file renamed into place, so a failed save leaves the old file
// whole. On failure the error's text is put into error.
bool writeDocumentFile(const QString& path, const QTextDocument& document, bool richText,
                       QString* error);

// The pictures and other objects held in the document's text.
int embeddedObjectCount(const QTextDocument& document);

} // namespace zarno::documents
