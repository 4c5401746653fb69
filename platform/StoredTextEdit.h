#pragma once

#include <QPlainTextEdit>

namespace zarno {

// A multi-line box for text that is stored as it stands. The box shows every
// kind of stored line break (CR LF, a lone LF or CR) as a line break and
// keeps what it showed: reading it back returns the stored characters for
// every part the user left alone, byte for byte (no-break spaces, tabs, outer
// blanks and the stored line breaks), and the user's own edits with each
// line break they typed as CR LF.
class StoredTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit StoredTextEdit(QWidget* parent = nullptr);

    // Shows stored text; what it reads back is then measured against it.
    void setStoredText(const QString& stored);
    QString storedText() const;
    // Cuts the text from its end until its stored form has at most max
    // characters.
    void limitStoredLength(int max);

private:
    // The stored text last shown, the text the box showed for it, and for
    // each shown character the position of its first stored character.
    QString m_stored;
    QString m_shown;
    QList<int> m_origin;
};

} // namespace zarno
