#pragma once

#include <QTextEdit>

namespace zarno::documents {

// The editor's rich-text box. Every key pressed while it can be edited is
// reported before the box acts on it; pasted and dropped content keeps only
// what the document format stores, so that what the user sees is what is
// saved.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    // The box's whole content as rich text, and back.
    QByteArray richText() const;
    // False, leaving the box as it was, when the text is refused.
    bool setRichText(const QByteArray& rich);

    // Pasting and dropping end here.
    void insertFromMimeData(const QMimeData* source) override;

Q_SIGNALS:
    void keyPressed(int key);
    void gotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
};

} // namespace zarno::documents
