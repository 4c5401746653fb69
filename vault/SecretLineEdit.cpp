#include "vault/SecretLineEdit.h"

#include "platform/SecretData.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace zarno::vault {

SecretLineEdit::SecretLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    setDragEnabled(false);
    setAcceptDrops(false);
}

void SecretLineEdit::setShown(bool shown)
{
    setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

void SecretLineEdit::copySecret()
{
    if (!isShown() || !hasSelectedText())
        return;
    secret::SecretClipboard::instance().copy(selectedText());
}

bool SecretLineEdit::event(QEvent* e)
{
    // The line edit puts every selection on the primary selection; take
    // ours back off it at once.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return QLineEdit::event(e);
    bool filled = false;
    const auto watch =
        connect(clipboard, &QClipboard::selectionChanged, this, [&filled] { filled = true; });
    const bool handled = QLineEdit::event(e);
    disconnect(watch);
    if (filled && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    return handled;
}

void SecretLineEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        copySecret();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        copySecret();
        if (isShown() && hasSelectedText() && !isReadOnly())
            del();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void SecretLineEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-copy") || name == QLatin1String("edit-cut")) {
            const bool cut = name == QLatin1String("edit-cut");
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, cut] {
                copySecret();
                if (cut && isShown() && hasSelectedText())
                    del();
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

DropLineEdit::DropLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setAcceptDrops(true);
}

std::optional<QString> DropLineEdit::dropText(const QMimeData* data) const
{
    if (!data || secret::carriesSecret(data))
        return std::nullopt;
    QString text;
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    if (!files.isEmpty())
        text = files.last(); // each path in turn: the last one stays
    else if (data->hasText())
        text = data->text();
    else
        return std::nullopt;
    // Cutting a longer text would keep another path than the one dropped.
    if (text.size() > maxLength())
        return std::nullopt;
    return text;
}

void DropLineEdit::dragEnterEvent(QDragEnterEvent* e)
{
    if (dropText(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void DropLineEdit::dragMoveEvent(QDragMoveEvent* e)
{
    if (dropText(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void DropLineEdit::dropEvent(QDropEvent* e)
{
    const std::optional<QString> text = dropText(e->mimeData());
    if (!text) {
        e->ignore();
        return;
    }
    setText(*text);
    e->acceptProposedAction();
    Q_EMIT dropped();
}

} // namespace zarno::vault
