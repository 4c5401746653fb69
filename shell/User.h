#pragma once

#include "core/ChildWindow.h"

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarno {
class Toolbar;
}

namespace zarno::core {
class UserStore;
}

namespace zarno::shell {

// The logon window: the list of users, with adding, renaming, deleting and
// logging on. Loading it logs the current user out.
class User : public core::ChildWindow {
    Q_OBJECT
public:
    explicit User(QWidget* parent = nullptr);
    ~User() override;

    void Form_Load() override;
    void SubLoadUserList();
    void SubWriteIni();
    void Toolbar_ButtonClick(const QString& key);
    void Listing_Click();
    void UserText_Change(int index);
    void UserText_KeyDown(int index, int keyCode);
    void UserText_LostFocus(int index);
    void CButton_Click(int index);

    // Shows the window at its place in the main window.
    void showLogon();

    QListWidget* listing() const { return m_listing; }
    Toolbar* toolbar() const { return m_toolbar; }
    // The user of the selected entry, if any.
    std::optional<qint64> selectedUserID() const;
    int selectedIndex() const;
    void selectIndex(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel(int index);
    void hidePanels();
    void updateSelectionButtons();

    Toolbar* m_toolbar = nullptr;
    QListWidget* m_listing = nullptr;
    QFrame* m_frame[2] = {nullptr, nullptr};
    QLineEdit* m_userText[2] = {nullptr, nullptr};
    QPushButton* m_cButton[2] = {nullptr, nullptr};
    // The user being renamed.
    qint64 m_editUserID = 0;
};

} // namespace zarno::shell
