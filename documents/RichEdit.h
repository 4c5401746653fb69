#pragma once

#include <QTextEdit>

namespace zarno::documents {

// The editor's rich-text box. Every key pressed while it can be edited is
// reported before the box acts on it, and every change of its text after it
// is made; pasted and dropped content keeps only what the document format
// stores, so that what the user sees is what is saved.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    // While one lives, the changes are the program's own (a load, the
    // formatting strip, a mail on show) and are not reported as edits.
    class ProgramChange {
    public:
        explicit ProgramChange(RichEdit& editor) : m_editor(editor) { ++m_editor.m_programChanges; }
        ~ProgramChange() { --m_editor.m_programChanges; }
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        RichEdit& m_editor;
    };

    // The box's whole content as rich text, and back.
    QByteArray richText() const;
    // False, leaving the box as it was, when the text is refused.
    bool setRichText(const QByteArray& rich);

    // Pasting and dropping end here.
    void insertFromMimeData(const QMimeData* source) override;

Q_SIGNALS:
    void keyPressed(int key);
    // The text changed, whatever changed it: keys, the right-click menu, a
    // drop, the middle button's paste.
    void edited();
    void gotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    int m_programChanges = 0;
};

} // namespace zarno::documents
