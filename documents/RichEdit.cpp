#include "documents/RichEdit.h"

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace zarno::documents {

namespace {

const QString kRtfMime = QStringLiteral("text/rtf");

// Pictures are resources of their document: a copy of the text needs them
// beside it.
void copyPictures(const QTextDocument& from, QTextDocument& to, const QTextDocument& text)
{
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QUrl name(f.toImageFormat().name());
                to.addResource(QTextDocument::ImageResource, name,
                               from.resource(QTextDocument::ImageResource, name));
            }
        }
    }
}

} // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    rtf::prepareDocument(*document());
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (m_programChanges == 0 && (removed > 0 || added > 0))
            Q_EMIT edited();
    });
}

QByteArray RichEdit::richText() const
{
    return rtf::write(*document());
}

bool RichEdit::setRichText(const QByteArray& rich)
{
    if (!rtf::isRtf(rich)) {
        setPlainText(rtf::decodePlainText(rich));
        return true;
    }
    // A refused text leaves the document untouched.
    if (rtf::read(rich, *document()) != rtf::ReadResult::Ok)
        return false;
    // What was loaded is the starting point, not a step to undo.
    document()->clearUndoRedoStacks();
    return true;
}

void RichEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly())
        Q_EMIT keyPressed(event->key());
    QTextEdit::keyPressEvent(event);
}

void RichEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    Q_EMIT gotFocus();
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(kRtfMime) || QTextEdit::canInsertFromMimeData(source);
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    // Whatever comes in is put through the document format first: it keeps
    // exactly what a save would keep.
    QTextDocument incoming;
    incoming.setDefaultFont(document()->defaultFont());
    if (source->hasFormat(kRtfMime))
        rtf::read(source->data(kRtfMime), incoming);
    else if (source->hasHtml())
        incoming.setHtml(source->html());
    else if (source->hasText())
        incoming.setPlainText(source->text());
    else
        return;
    QTextDocument filtered;
    filtered.setDefaultFont(document()->defaultFont());
    if (rtf::read(rtf::write(incoming), filtered) != rtf::ReadResult::Ok)
        return;
    copyPictures(filtered, *document(), filtered);
    textCursor().insertFragment(QTextDocumentFragment(&filtered));
    ensureCursorVisible();
}

QMimeData* RichEdit::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    QTextDocument selected;
    selected.setDefaultFont(document()->defaultFont());
    QTextCursor(&selected).insertFragment(textCursor().selection());
    copyPictures(*document(), selected, selected);
    data->setText(rtf::shownText(selected));
    data->setData(kRtfMime, rtf::write(selected));
    return data;
}

} // namespace zarno::documents
