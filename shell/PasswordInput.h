#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zarno::shell {

// The logon password prompt. It returns only with the password typed
// correctly (accepted) or with Esc (the program is to end).
class PasswordInput : public QDialog {
    Q_OBJECT
public:
    explicit PasswordInput(QString expectedPassword, QWidget* parent = nullptr);

    enum class Outcome { Accepted, Escaped };
    // Shows the prompt at the screen's top left and waits.
    Outcome Form_Load();

    void CButton_Click();
    void Password_KeyPress(int keyCode);

    QLineEdit* passwordBox() const { return m_password; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_expected;
    QLineEdit* m_password = nullptr;
    QPushButton* m_button = nullptr;
    bool m_escaped = false;
};

} // namespace zarno::shell
