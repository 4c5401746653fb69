#pragma once

#include <QList>
#include <QString>
#include <QToolBar>

#include <stdexcept>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace zarno {

// One pair of a toolbar state string: an entry number (1-based, the digit
// plus the caller's offset) and whether it is enabled.
struct ToolbarStateEntry {
    int entry;
    bool enabled;
    bool operator==(const ToolbarStateEntry&) const = default;
};

class ToolbarStateError : public std::invalid_argument {
public:
    ToolbarStateError(const QString& message, int position)
        : std::invalid_argument(message.toStdString()), m_position(position)
    {
    }
    // 1-based position of the pair's digit in the state string.
    int position() const { return m_position; }

private:
    int m_position;
};

// Reads "1t2f..." pairs: a digit, then "T" or "t" for enabled or any other
// letter (or none, at the end) for disabled. Throws at the first pair whose
// digit is not a digit, with the pairs before it in *before.
std::vector<ToolbarStateEntry> parseToolbarState(const QString& state, int offset,
                                                 std::vector<ToolbarStateEntry>* before = nullptr);

// A toolbar of drop-down buttons addressed by 1-based index or key, each with
// a menu whose entries (separators included) are addressed by 1-based
// position or key.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    QToolButton* addButton(const QString& key, const QString& caption, int imageIndex,
                           bool dropDown = true);
    // A position that shows as a gap and carries no command.
    void addPlaceholder();
    // A separator is an entry whose caption is "-".
    QAction* addMenuEntry(int button, const QString& caption, const QString& key = {});

    int buttonCount() const { return int(m_buttons.size()); }
    int menuEntryCount(int button) const;

    QToolButton* button(int index) const;
    QToolButton* button(const QString& key) const;
    int buttonIndex(const QString& key) const; // 0 when unknown
    QString buttonKey(int index) const;
    int imageIndex(int index) const;
    QMenu* menu(int button) const;
    QAction* menuEntry(int button, int entry) const;
    QAction* menuEntry(int button, const QString& key) const;
    static QString entryKey(const QAction* entry);

    // Throw std::out_of_range for a button or entry the toolbar lacks.
    void setButtonEnabled(int index, bool enabled);
    bool isButtonEnabled(int index) const;
    void setMenuEntryEnabled(int button, int entry, bool enabled);
    bool isMenuEntryEnabled(int button, int entry) const;

    // "1t2f..." of every button (or every entry of one button's menu).
    QString stateString(int menuButton = 0) const;

Q_SIGNALS:
    void buttonClicked(int index);
    void buttonDropDown(int index);
    void buttonMenuClicked(int button, QAction* entry);
    void mouseMoved();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button {
        QString key;
        int imageIndex;
        QToolButton* widget;
        QMenu* menu;
        QList<QAction*> entries;
    };
    const Button& at(int index) const;
    std::vector<Button> m_buttons;
};

} // namespace zarno
