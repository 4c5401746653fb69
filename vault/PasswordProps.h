#pragma once

#include "core/ChildWindow.h"

#include <QLabel>

class QCheckBox;
class QLineEdit;

namespace zarno {
class Toolbar;
}

namespace zarno::vault {

class SecretLineEdit;
class DropLineEdit;
struct PasswordEntry;
struct PasswordFields;

// A picture that can be clicked.
class IconPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void clicked();
    void hovered();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The entry window: one vault entry of the current user, or a new one.
class PasswordProps : public core::ChildWindow {
    Q_OBJECT
public:
    explicit PasswordProps(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadRecord();
    void SubInputEnabled(bool enabled);
    void Toolbar_ButtonClick(const QString& key);
    void InputTxt_Change(int index);
    void IconBuffer_Click();

    QLineEdit* inputTxt(int index) const { return m_input[index]; }
    QCheckBox* showPassword() const { return m_showPassword; }
    IconPicture* iconBuffer() const { return m_iconBuffer; }
    Toolbar* toolbar() const { return m_toolbar; }
    bool isNewEntry() const { return m_isNew; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setForms(const PasswordEntry& entry);
    PasswordFields entryFields() const;
    void save();
    void remove();
    void setState(const char* toolbarState, bool inputs);

    Toolbar* m_toolbar = nullptr;
    QLineEdit* m_input[4] = {};
    SecretLineEdit* m_password = nullptr;
    DropLineEdit* m_launchApp = nullptr;
    QCheckBox* m_showPassword = nullptr;
    IconPicture* m_iconBuffer = nullptr;
    QLabel* m_urlPicture = nullptr;
    bool m_isNew = false;
    bool m_loaded = false;
    qint64 m_passwordID = 0;
    QString m_description;
};

} // namespace zarno::vault
