#include "documents/DocumentFiles.h"

#include "platform/RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

namespace zarno::documents {

FileReadResult readDocumentFile(const QString& path, QTextDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileReadResult::NotReadable;
    if (file.size() > rtf::kMaxInputBytes)
        return FileReadResult::NotAFormat;
    const QByteArray data = file.read(rtf::kMaxInputBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return FileReadResult::NotReadable;
    if (rtf::isRtf(data)) {
        if (rtf::read(data, document) != rtf::ReadResult::Ok)
            return FileReadResult::NotAFormat;
        // The file as read is where the editing starts: nothing to undo.
        document.clearUndoRedoStacks();
        return FileReadResult::Ok;
    }
    if (data.size() > rtf::kMaxInputBytes)
        return FileReadResult::NotAFormat;
    document.setPlainText(rtf::decodePlainText(data));
    return FileReadResult::Ok;
}

bool writeDocumentFile(const QString& path, const QTextDocument& document, bool richText,
                       QString* error)
{
    QSaveFile file(path);
    const QByteArray bytes = richText ? rtf::write(document) : rtf::shownText(document).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

int embeddedObjectCount(const QTextDocument& document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() == rtf::kHiddenTextObject)
                continue;
            if (format.isImageFormat() || format.objectType() != QTextFormat::NoObject)
                count += it.fragment().length();
        }
    }
    return count;
}

} // namespace zarno::documents
