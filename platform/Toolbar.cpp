#include "platform/Toolbar.h"

#include <QEvent>
#include <QMenu>
#include <QToolButton>

namespace zarno {

std::vector<ToolbarStateEntry> parseToolbarState(const QString& state, int offset,
                                                 std::vector<ToolbarStateEntry>* before)
{
    std::vector<ToolbarStateEntry> entries;
    for (int i = 0; i < state.size(); i += 2) {
        const QChar digit = state.at(i);
        if (!digit.isDigit() || digit.unicode() > 0x7f) {
            if (before)
                *before = entries;
            throw ToolbarStateError(
                QStringLiteral("'%1' at position %2 is not a digit").arg(digit).arg(i + 1), i + 1);
        }
        const bool enabled = i + 1 < state.size() && state.at(i + 1).toUpper() == QLatin1Char('T');
        entries.push_back({digit.digitValue() + offset, enabled});
    }
    if (before)
        *before = entries;
    return entries;
}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMouseTracking(true);
}

QToolButton* Toolbar::addButton(const QString& key, const QString& caption, int imageIndex,
                                bool dropDown)
{
    auto* widget = new QToolButton(this);
    widget->setObjectName(key);
    widget->setText(caption);
    if (dropDown)
        widget->setPopupMode(QToolButton::MenuButtonPopup);
    widget->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    auto* menu = new QMenu(widget);
    menu->setObjectName(key + QStringLiteral("Menu"));
    if (dropDown)
        widget->setMenu(menu);
    addWidget(widget);
    const int index = int(m_buttons.size()) + 1;
    m_buttons.push_back({key, imageIndex, widget, menu, {}});

    connect(widget, &QToolButton::clicked, this, [this, index] { Q_EMIT buttonClicked(index); });
    connect(menu, &QMenu::aboutToShow, this, [this, index] { Q_EMIT buttonDropDown(index); });
    connect(menu, &QMenu::triggered, this,
            [this, index](QAction* entry) { Q_EMIT buttonMenuClicked(index, entry); });
    return widget;
}

void Toolbar::addPlaceholder()
{
    addSeparator();
    auto* widget = new QToolButton(this);
    widget->hide();
    auto* menu = new QMenu(widget);
    m_buttons.push_back({QString(), 0, widget, menu, {}});
}

QAction* Toolbar::addMenuEntry(int button, const QString& caption, const QString& key)
{
    auto& b = const_cast<Button&>(at(button));
    QAction* entry =
        caption == QLatin1String("-") ? b.menu->addSeparator() : b.menu->addAction(caption);
    entry->setObjectName(key);
    entry->setData(key);
    b.entries.append(entry);
    return entry;
}

const Toolbar::Button& Toolbar::at(int index) const
{
    if (index < 1 || index > int(m_buttons.size()))
        throw std::out_of_range("toolbar has no button " + std::to_string(index));
    return m_buttons[size_t(index - 1)];
}

int Toolbar::menuEntryCount(int button) const
{
    return int(at(button).entries.size());
}

QToolButton* Toolbar::button(int index) const
{
    return at(index).widget;
}

QToolButton* Toolbar::button(const QString& key) const
{
    const int index = buttonIndex(key);
    return index ? button(index) : nullptr;
}

int Toolbar::buttonIndex(const QString& key) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].key == key)
            return int(i) + 1;
    }
    return 0;
}

QString Toolbar::buttonKey(int index) const
{
    return at(index).key;
}

int Toolbar::imageIndex(int index) const
{
    return at(index).imageIndex;
}

QMenu* Toolbar::menu(int button) const
{
    return at(button).menu;
}

QAction* Toolbar::menuEntry(int button, int entry) const
{
    const auto& entries = at(button).entries;
    if (entry < 1 || entry > entries.size())
        throw std::out_of_range("menu of button " + std::to_string(button) + " has no entry " +
                                std::to_string(entry));
    return entries[entry - 1];
}

QAction* Toolbar::menuEntry(int button, const QString& key) const
{
    for (QAction* entry : at(button).entries) {
        if (entryKey(entry) == key)
            return entry;
    }
    return nullptr;
}

QString Toolbar::entryKey(const QAction* entry)
{
    return entry ? entry->data().toString() : QString();
}

void Toolbar::setButtonEnabled(int index, bool enabled)
{
    at(index).widget->setEnabled(enabled);
}

bool Toolbar::isButtonEnabled(int index) const
{
    return at(index).widget->isEnabled();
}

void Toolbar::setMenuEntryEnabled(int button, int entry, bool enabled)
{
    menuEntry(button, entry)->setEnabled(enabled);
}

bool Toolbar::isMenuEntryEnabled(int button, int entry) const
{
    return menuEntry(button, entry)->isEnabled();
}

QString Toolbar::stateString(int menuButton) const
{
    QString state;
    const int count = menuButton ? menuEntryCount(menuButton) : buttonCount();
    for (int i = 1; i <= count; ++i) {
        const bool on = menuButton ? isMenuEntryEnabled(menuButton, i) : isButtonEnabled(i);
        state += QString::number(i) + (on ? QLatin1Char('t') : QLatin1Char('f'));
    }
    return state;
}

bool Toolbar::event(QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove)
        Q_EMIT mouseMoved();
    return QToolBar::event(event);
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Buttons hide the bar's own mouse moves; disabled buttons still pass
    // their hover on.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove ||
        event->type() == QEvent::Enter)
        Q_EMIT mouseMoved();
    return QToolBar::eventFilter(watched, event);
}

} // namespace zarno
