#pragma once

#include <QRect>
#include <QWidget>

class QKeyEvent;
class QMdiSubWindow;

namespace zarno::core {

// A window of the main program that lives inside the main window. Its kind
// says how the window manager treats it: list windows are the areas of the
// organiser, property windows show or edit one thing and come and go.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { List, Prop };

    ChildWindow(const QString& name, Kind kind, QWidget* parent = nullptr);
    ~ChildWindow() override;

    Kind kind() const { return m_kind; }
    QString tag() const;

    // Runs once, when the window is first loaded through loadChild().
    virtual void Form_Load() {}
    // Lays the planner out for the manager; other windows have no layout of
    // their own to redo.
    virtual void SubFormatSize(bool& /*fullHeight*/) {}

    // Geometry inside the main window's client area, in twips, of the window
    // with its frame.
    QRect geometryTwips() const;
    void setTopTwips(int top);
    void setLeftTwips(int left);
    void setHeightTwips(int height);

    // Shows the window in the main window's area (or on its own when there
    // is no main window) and, for raise, in front of the others.
    void showChild(bool raise = false);
    // The widget that carries the frame: the area's sub-window, or itself.
    QWidget* frameWidget();
    const QWidget* frameWidget() const;

    // Closes the window as the user does, through Escape or the close box:
    // a property window through the manager, a list window by unloading it,
    // its close handler run either way.
    void closeByUser();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void embed();
    friend class FrameWatcher;
    friend class AreaWatcher;
    void placeCloseBox();
    // Keeps the frame inside the main window's area from where it ends up:
    // the size asked for, cut to the room there is. A window whose fields
    // need more room scrolls them.
    void fitToArea();
    Kind m_kind;
    QMdiSubWindow* m_subWindow = nullptr;
    QSize m_wantedSize;
    bool m_fitting = false;
};

// The loaded window of that name, or a newly loaded (hidden) one whose
// Form_Load has run; null for a name no subsystem provides.
ChildWindow* loadChild(const QString& name);
ChildWindow* findChildWindow(const QString& name);

} // namespace zarno::core
