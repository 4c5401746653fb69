#pragma once

#include "core/ChildWindow.h"

class QLabel;
class QPushButton;

namespace zarno::shell {

// "Version " and the major, minor and revision numbers of a version number
// of up to four parts: "1.0.0.6" gives "Version 1.0.6".
QString versionText(const QString& version);
// The build's version number.
QString programVersion();

// The window with the program's title and version, and the way to the
// desktop's system information program.
class About : public core::ChildWindow {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    void Form_Load() override;
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();

    // Reads a text or number value of the system's settings into value;
    // false, with an empty value, when the key or the value is missing.
    static bool GetKeyValue(quint32 root, const QString& keyName, const QString& valueName,
                            QString& value);

private:
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
};

} // namespace zarno::shell
