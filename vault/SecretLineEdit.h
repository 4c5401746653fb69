#pragma once

#include <QLineEdit>

#include <optional>

class QMimeData;

namespace zarno::vault {

// The password box: masked until the user asks to see it. Copying out of
// it goes through the secret clipboard, and selecting in it never fills
// the X11 primary selection.
class SecretLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SecretLineEdit(QWidget* parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return echoMode() == QLineEdit::Normal; }
    // Copies the selected text, if the password is shown.
    void copySecret();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The application box: takes dropped file lists and text, but no secret of
// our own and nothing longer than the box holds.
class DropLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DropLineEdit(QWidget* parent = nullptr);

    // The text a drop of that data would put in the box; nothing when it is
    // refused.
    std::optional<QString> dropText(const QMimeData* data) const;

Q_SIGNALS:
    void dropped();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace zarno::vault
