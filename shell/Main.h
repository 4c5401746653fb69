#pragma once

#include "core/MainFrame.h"
#include "core/ReminderCheck.h"
#include "platform/HotKey.h"
#include "platform/InstanceLock.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;

namespace zarno {
class DdeClient;
class Toolbar;
} // namespace zarno

namespace zarno::shell {

// The main program's frame: toolbar, status bar, the area for child windows
// and the browser and document panels. Loading it starts the program.
class Main : public QMainWindow, public core::MainFrame {
    Q_OBJECT
public:
    explicit Main(std::unique_ptr<HotKey> hotKey = nullptr, QWidget* parent = nullptr);
    ~Main() override;

    // Start-up; false when the program must end, with exitCode().
    bool MDIForm_Load();
    int exitCode() const { return m_exitCode; }

    void MDIForm_QueryUnload();
    void MDIForm_Resize();
    void StatusBar_MouseDown(Qt::MouseButton button);
    void StatusBar_MouseMove();
    void Timer_Timer();
    void Toolbar_ButtonClick(int button);
    void Toolbar_ButtonDropDown(int button);
    void Toolbar_MouseMove();
    void Toolbar_ButtonMenuClick(int button, QAction* entry);
    void DDELink_Change();
    // Shows the logon window; loading it logs the current user out.
    void showLogonWindow();
    // The once-a-minute reminder check.
    void CheckEvents();

    Toolbar* toolbar() const override { return m_toolbar; }
    QStatusBar* statusBarControl() const { return statusBar(); }
    QLabel* statusPanel(const QString& key) const;
    void setStatusMessage(const QString& text) override;
    QMdiArea* mdiArea() const override { return m_mdiArea; }
    QWidget* browserPanel() const { return m_browserPanel; }
    QWidget* wordPanel() const { return m_wordPanel; }
    QString helpFile() const { return m_helpFile; }
    QTimer& timer() { return m_timer; }
    QTimer* mainTimer() override { return &m_timer; }

    QSize frameSizeTwips() const;
    QPoint frameTopLeftTwips() const;

    // MainFrame
    QWidget* widget() override { return this; }
    QRect frameRectTwips() const override { return {frameTopLeftTwips(), frameSizeTwips()}; }
    void setFrameSizeTwips(int width, int height) override;
    void setFrameTopLeftTwips(int left, int top) override;
    int decorationHeightTwips() const override;
    void setTopmost(bool topmost) override;
    void hidePanels() override;
    bool panelsVisible() const override;
    void setPanelHeightsTwips(int height) override;
    void setStatusBarEnabled(bool enabled) override;
    void handleLinkRequest(const QString& request) override;
    DdeClient* ddeLink() const;

    // Buttons whose window is not part of the program yet, and menu entries
    // without a command, stay disabled.
    void disableUnavailable() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    bool menuHasCommand(int button) const;
    void buildStatusBar();
    void applyRoundedShape();
    void bringToFront();
    void endProgram(int code);

    std::unique_ptr<HotKey> m_hotKey;
    std::unique_ptr<InstanceLock> m_instanceLock;
    Toolbar* m_toolbar = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QWidget* m_browserPanel = nullptr;
    QWidget* m_wordPanel = nullptr;
    QTimer m_timer;
    QString m_helpFile;
    QSize m_shapeSize;
    int m_tickCount = 0;
    core::MinuteWatch m_minuteWatch;
    int m_exitCode = 0;
    bool m_inResize = false;
    bool m_closing = false;
};

} // namespace zarno::shell
