#pragma once

class QWidget;

namespace zarno::shell {

// What the shared routines need of the main window, whichever window that is.
class MainFrame {
public:
    virtual ~MainFrame() = default;
    virtual QWidget* widget() = 0;
    virtual void setFrameSizeTwips(int width, int height) = 0;
    // Hides the browser and document panels.
    virtual void hidePanels() = 0;

    static MainFrame* instance();
    static void setInstance(MainFrame* frame);
};

} // namespace zarno::shell
