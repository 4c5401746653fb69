#include "core/SharedRoutines.h"

#include "core/MainFrame.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Scrambler.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"

#include <QCoreApplication>
#include <QLabel>

#include <stdexcept>

namespace zarno::core {

namespace {
// A number in a composed text carries a leading blank unless negative.
QString numberText(qint64 n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}
} // namespace

QString errorText(qint64 number, const QString& description, const QString& message)
{
    return message + QLatin1Char('\r') + numberText(number) + QLatin1Char('\r') + description;
}

void SubShowError(qint64 number, const QString& description, const QString& message)
{
    dialogs::msgBox(errorText(number, description, message), dialogs::vbCritical,
                    QStringLiteral("Error"));
}

std::optional<QString> ScrambleText(const QString& text)
{
    return scrambleText(text, settings::scrambleKey());
}

bool SubSetToolbarButtons(Toolbar& toolbar, const QString& state, int menuButton, int offset)
{
    std::vector<ToolbarStateEntry> entries;
    bool complete = true;
    try {
        parseToolbarState(state, offset, &entries);
    } catch (const ToolbarStateError&) {
        complete = false;
    }
    try {
        for (const auto& e : entries) {
            if (menuButton == 0)
                toolbar.setButtonEnabled(e.entry, e.enabled);
            else
                toolbar.setMenuEntryEnabled(menuButton, e.entry, e.enabled);
        }
    } catch (const std::out_of_range&) {
        return false;
    }
    return complete;
}

void SubSelectGridRow(FlexGrid& grid, int keyColumn, qint64 keyValue, int firstColumn,
                      int lastColumn, bool moveToTop, bool keepTop)
{
    const int rememberedTop = grid.topRow();
    if (lastColumn == 0)
        lastColumn = grid.cols() - 1;
    auto selectRow = [&](int row) {
        grid.setRow(row);
        grid.setCol(firstColumn);
        grid.setColSel(lastColumn);
    };
    if (keyValue == 0) {
        if (grid.rows() > 0)
            selectRow(0);
        return;
    }
    // The list grids keep no header row: the search starts at the first row
    // that is not fixed.
    const QString key = QString::number(keyValue);
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        if (grid.textMatrix(r, keyColumn) != key)
            continue;
        selectRow(r);
        // Making a row current scrolls it into view; only move-to-top (without
        // keep-top) may change the top row.
        grid.setTopRow(moveToTop && !keepTop ? r : rememberedTop);
        return;
    }
    if (grid.rows() > 0)
        grid.setRow(0);
}

void SubCloseAllWindows()
{
    MainFrame* frame = MainFrame::instance();
    if (frame) {
        frame->setFrameSizeTwips(6810, 3495);
        frame->hidePanels();
    }
    const QList<QWidget*> windows = WindowRegistry::instance().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (frame && *it == frame->widget())
            continue;
        WindowRegistry::unload(*it);
    }
}

bool FormIsLoaded(const QString& name)
{
    return WindowRegistry::instance().isLoaded(name);
}

double TimeToRow(const QTime& time)
{
    return (time.hour() * 60 + time.minute()) / 5.0;
}

bool ShellDeleteFile(const QString& path, long mode)
{
    return mode == 1 ? shell::moveToTrash(path) : shell::deleteFile(path);
}

void SubGetFileIcon(QWidget* window, const QString& path)
{
    if (!window)
        return;
    auto* buffer = window->findChild<QLabel*>(QStringLiteral("IconBuffer"));
    if (!buffer)
        return;
    const QString head = path.left(4).toLower();
    if (head == QLatin1String("http") || head == QLatin1String("www.")) {
        if (auto* url = window->findChild<QLabel*>(QStringLiteral("URLPicture")))
            buffer->setPixmap(url->pixmap());
        return;
    }
    buffer->clear();
    buffer->setPixmap(shell::fileIcon(path).pixmap(16, 16));
}

QString FileNameFromPath(const QString& path)
{
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    if (last <= 0)
        return {};
    return path.mid(last + 1);
}

QString tmpMailFolder()
{
    return DataFolder::filePath(QStringLiteral("TmpMail"));
}

void SubCheckTmpMailFolder()
{
    int number = 0;
    QString description;
    if (DataFolder::ensurePrivateFolder(tmpMailFolder(), &number, &description))
        return;
    SubShowError(number, description,
                 QStringLiteral("Error creating temporary mail directory!\rA folder named TmpMail "
                                "needs to exist in the applications folder to view mail "
                                "attachments"));
}

namespace {
bool g_ending = false;
int g_exitCode = 0;
} // namespace

void EndProgram(int exitCode)
{
    g_ending = true;
    g_exitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

bool programEnding()
{
    return g_ending;
}

int programExitCode()
{
    return g_exitCode;
}

void clearProgramEnding()
{
    g_ending = false;
    g_exitCode = 0;
}

} // namespace zarno::core
