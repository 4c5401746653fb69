#include "platform/StoredTextEdit.h"

#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>

namespace zarno {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The box's text with its paragraph breaks as LF and its other characters as
// they stand (a plain-text reading would turn no-break spaces into blanks).
QString shownText(const QPlainTextEdit& box)
{
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace

StoredTextEdit::StoredTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    m_origin.append(0);
}

void StoredTextEdit::setStoredText(const QString& stored)
{
    m_stored = stored;
    m_shown.clear();
    m_origin.clear();
    for (int i = 0; i < stored.size(); ++i) {
        m_origin.append(i);
        const QChar c = stored.at(i);
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            m_shown.append(u'\n');
            if (c == u'\r' && i + 1 < stored.size() && stored.at(i + 1) == u'\n')
                ++i;
        } else {
            m_shown.append(c);
        }
    }
    m_origin.append(int(stored.size()));
    setPlainText(m_shown);
}

QString StoredTextEdit::storedText() const
{
    const QString now = shownText(*this);
    if (now == m_shown)
        return m_stored;
    // The parts before and after the edit keep their stored characters.
    const qsizetype most = std::min(now.size(), m_shown.size());
    qsizetype head = 0;
    while (head < most && now.at(head) == m_shown.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < most - head &&
           now.at(now.size() - 1 - tail) == m_shown.at(m_shown.size() - 1 - tail))
        ++tail;
    QString edited = now.mid(head, now.size() - head - tail);
    edited.replace(u'\n', kCrLf);
    edited.replace(QChar::LineSeparator, kCrLf);
    const int from = m_origin.at(head);
    const int to = m_origin.at(m_shown.size() - tail);
    return m_stored.left(from) + edited + m_stored.mid(to);
}

void StoredTextEdit::limitStoredLength(int max)
{
    qsizetype over = storedText().size() - max;
    if (over <= 0)
        return;
    QSignalBlocker block(this);
    QString now = shownText(*this);
    while (over > 0 && !now.isEmpty()) {
        now.chop(std::min(over, now.size()));
        setPlainText(now);
        over = storedText().size() - max;
    }
    moveCursor(QTextCursor::End);
}

} // namespace zarno
