#include "shell/PasswordInput.h"

#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarno::shell {

namespace {

// Typed characters show as "%".
class PercentMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '%';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

PasswordInput::PasswordInput(QString expectedPassword, QWidget* parent)
    : QDialog(parent), m_expected(std::move(expectedPassword))
{
    setObjectName(QStringLiteral("PasswordInput"));
    setProperty("Tag", QStringLiteral("Prop"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Please enter your password"), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(prompt);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setMaxLength(8);
    auto* mask = new PercentMaskStyle;
    mask->setParent(m_password);
    m_password->setStyle(mask);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);
    layout->addWidget(m_password);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("CButton"));
    m_button->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_button->setDefault(true);
    m_button->setAutoDefault(true);
    layout->addWidget(m_button);
    auto* hint = new QLabel(QStringLiteral("Esc to cancel logon"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(hint);

    connect(m_button, &QPushButton::clicked, this, &PasswordInput::CButton_Click);
}

PasswordInput::Outcome PasswordInput::Form_Load()
{
    move(twips::toPixels(10, twips::perPixelX()), twips::toPixels(10, twips::perPixelY()));
    show();
    raise();
    activateWindow();
    m_password->setFocus();
    exec();
    return m_escaped ? Outcome::Escaped : Outcome::Accepted;
}

void PasswordInput::CButton_Click()
{
    if (m_password->text().toUpper() == m_expected.toUpper()) {
        accept();
        return;
    }
    dialogs::msgBox(QStringLiteral("Wrong password!"), dialogs::vbInformation,
                    QStringLiteral("Password"));
}

void PasswordInput::Password_KeyPress(int keyCode)
{
    if (keyCode != 27)
        return;
    m_escaped = true;
    reject();
}

bool PasswordInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Password_KeyPress(27);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordInput::keyPressEvent(QKeyEvent* event)
{
    // Esc anywhere in the prompt ends the logon, as in the box itself.
    if (event->key() == Qt::Key_Escape) {
        Password_KeyPress(27);
        return;
    }
    QDialog::keyPressEvent(event);
}

void PasswordInput::closeEvent(QCloseEvent* event)
{
    // Closing the prompt is the same way out as Esc; there is no other.
    if (result() != QDialog::Accepted)
        m_escaped = true;
    QDialog::closeEvent(event);
}

} // namespace zarno::shell
