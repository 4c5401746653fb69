#pragma once

#include "contacts/ContactStore.h"
#include "core/ChildWindow.h"

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace zarno {
class Toolbar;
}

namespace zarno::contacts {

// The record window of one contact: its name and last contact date, a
// personal panel of two pages and a business panel of three, with dial and
// mail buttons beside the numbers and addresses.
class ContactRecP : public core::ChildWindow {
    Q_OBJECT
public:
    explicit ContactRecP(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadRecord();
    void SubInputEnabled(bool enabled);
    void SubShowPersonal();
    void SubShowBusiness();
    void CButton_Click(int index);
    void PopMailMenu_Click(int index);
    void Toolbar_ButtonClick(const QString& key);
    // The call request: 0 when a dialler took it, else the refusal.
    long SubDialNumber(const QString& number, const QString& calledParty);

    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);
    QWidget* box(int index) const { return m_boxes[size_t(index)]; }
    QGroupBox* frame(int index) const { return m_frames[size_t(index)]; }
    QWidget* detailFrame(int index) const { return m_detailFrames[size_t(index)]; }
    QPushButton* cButton(int index) const { return m_cButtons[size_t(index)]; }
    QLabel* lastContactLabel() const { return m_lastContactLabel; }
    Toolbar* toolbar() const { return m_toolbar; }
    QMenu* mailMenu() const { return m_mailMenu; }
    QAction* popMailMenu(int index) const { return m_popMailMenu[size_t(index)]; }
    bool isNewContact() const { return m_isNew; }

private:
    void buildPages();
    void showPage(int hide, int show);
    void fillBoxes(const Contact& contact);
    Contact contactFromBoxes() const;
    void save();
    void deleteContact();
    void dial(int index);
    // Opens the mail menu on its button and waits for the choice.
    void showMailMenu(int index);
    void prepareMailMenu(int index);
    void reloadList();

    std::array<QWidget*, kContactTextCount> m_boxes{};
    std::array<QGroupBox*, 5> m_frames{};
    std::array<QWidget*, 2> m_detailFrames{};
    std::array<QPushButton*, 14> m_cButtons{};
    std::array<QAction*, 2> m_popMailMenu{};
    QMenu* m_mailMenu = nullptr;
    QLabel* m_lastContactLabel = nullptr;
    Toolbar* m_toolbar = nullptr;

    bool m_isNew = false;
    // The stored name, for the delete question.
    QString m_storedName;
};

} // namespace zarno::contacts
