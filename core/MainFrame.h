#pragma once

#include <QRect>
#include <QString>

class QMdiArea;
class QTimer;
class QWidget;

namespace zarno {
class Toolbar;
}

namespace zarno::core {

// What the shared routines need of the main window, whichever window that
// is. Geometry is in twips, on the screen: from the window's top-left corner,
// as wide as the window with its borders, as tall as the window below the
// title bar a window manager adds. The layouts' heights leave no room for a
// title bar (the window they were made for had none), so it goes on top.
class MainFrame {
public:
    virtual ~MainFrame() = default;
    virtual QWidget* widget() = 0;
    virtual QRect frameRectTwips() const = 0;
    virtual void setFrameSizeTwips(int width, int height) = 0;
    virtual void setFrameTopLeftTwips(int left, int top) = 0;
    // The height of the title bar and borders a window manager draws
    // around the window; none without one.
    virtual int decorationHeightTwips() const { return 0; }
    // The screen's work area less the decoration's height: the room a layout
    // can give the window.
    QRect workAreaTwips();
    virtual void setTopmost(bool topmost) = 0;
    // Hides the browser and document panels.
    virtual void hidePanels() = 0;
    virtual bool panelsVisible() const = 0;
    // Heights of the browser and document panels, in twips.
    virtual void setPanelHeightsTwips(int height) = 0;
    virtual QMdiArea* mdiArea() const = 0;
    virtual Toolbar* toolbar() const = 0;
    virtual void setStatusBarEnabled(bool enabled) = 0;
    // A request text as if it had come over the link from the tray program.
    virtual void handleLinkRequest(const QString& request) = 0;
    // Disables the toolbar's buttons and entries the program cannot serve.
    virtual void disableUnavailable() = 0;
    // The status bar's message panel "Msg"; the main timer empties it again.
    virtual void setStatusMessage(const QString& text) = 0;
    // The one-second timer of the minute checks; null where there is none.
    virtual QTimer* mainTimer() { return nullptr; }

    void setFrameTopTwips(int top) { setFrameTopLeftTwips(frameRectTwips().left(), top); }
    void setFrameLeftTwips(int left) { setFrameTopLeftTwips(left, frameRectTwips().top()); }
    void setFrameHeightTwips(int height) { setFrameSizeTwips(frameRectTwips().width(), height); }
    void setFrameWidthTwips(int width) { setFrameSizeTwips(width, frameRectTwips().height()); }

    static MainFrame* instance();
    // The instance's work area less its decoration; the whole work area
    // while there is no main window.
    static QRect instanceWorkAreaTwips();
    static void setInstance(MainFrame* frame);
};

} // namespace zarno::core
