#pragma once

#include "core/ChildWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace zarno::shell {

// The logged-on user's preferences and their cities of the world clock. A
// click in the city list is written at once; the rest when the window
// closes, however it closes.
class UserPrefs : public core::ChildWindow {
    Q_OBJECT
public:
    UserPrefs();

    void Form_Load() override;
    void SubSave();
    void SubEnableInput(bool enable);
    void ChkPrefs_Click(int index);
    void CkUsePassword_Click();
    void Listing_ItemCheck(QListWidgetItem* item);

    QCheckBox* ChkPrefs(int index) const { return m_chk[index]; }
    QRadioButton* OptPrefs(int index) const { return m_opt[index]; }
    QCheckBox* CkUsePassword() const { return m_usePassword; }
    QLineEdit* UserPasswordTxT() const { return m_password; }
    QComboBox* LstStick() const { return m_stick; }
    QComboBox* ListHomeCity() const { return m_homeCity; }
    QListWidget* Listing() const { return m_listing; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadCities();
    bool loadUser();

    QCheckBox* m_chk[5] = {};
    QRadioButton* m_opt[2] = {};
    QCheckBox* m_usePassword = nullptr;
    QLineEdit* m_password = nullptr;
    QComboBox* m_stick = nullptr;
    QComboBox* m_homeCity = nullptr;
    QListWidget* m_listing = nullptr;

    bool m_citiesLoading = false;
    bool m_prefsLoading = false;
    // Only a window that showed the user's row writes it back.
    bool m_userLoaded = false;
    bool m_saved = false;
};

// The window and the Users menu's "Prefs" command.
void registerUserPrefs();

} // namespace zarno::shell
