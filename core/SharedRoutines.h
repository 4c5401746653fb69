#pragma once

#include <QString>
#include <QTime>

#include <optional>

class QWidget;

namespace zarno {
class FlexGrid;
class Toolbar;
} // namespace zarno

namespace zarno::core {

// The error box: the message, the error number and its description on three
// lines, critical icon, title "Error".
void SubShowError(qint64 number, const QString& description, const QString& message);
// The box's text, for callers that report through another window.
QString errorText(qint64 number, const QString& description, const QString& message);

// Scrambles or unscrambles a password with the installation's key; nothing
// for a text longer than the key.
std::optional<QString> ScrambleText(const QString& text);

// Applies a state string of digit and t/f pairs to the toolbar's buttons
// (menuButton 0) or to the entries of one button's menu. Stops at a bad pair
// with the pairs before it applied and returns false.
bool SubSetToolbarButtons(Toolbar& toolbar, const QString& state, int menuButton, int offset);

// Selects the row whose key column holds the key value, from the first to
// the last column (0 = the grid's last), scrolling as the flags say.
void SubSelectGridRow(FlexGrid& grid, int keyColumn, qint64 keyValue, int firstColumn,
                      int lastColumn, bool moveToTop, bool keepTop);

// Leaves only the main window, in its small size with both panels hidden.
void SubCloseAllWindows();

bool FormIsLoaded(const QString& name);

// Day-grid row of a time of day: minutes since midnight over 5, unrounded.
double TimeToRow(const QTime& time);

// Mode 1 sends the file to the trash; any other mode deletes it for good.
bool ShellDeleteFile(const QString& path, long mode);

// Draws the small icon of a file (or the web picture for an address) into
// the window's hidden picture "IconBuffer"; the window also owns the
// picture "URLPicture".
void SubGetFileIcon(QWidget* window, const QString& path);

// The text after the last separator; empty without one, or when the only one
// leads the path.
QString FileNameFromPath(const QString& path);

// The mail working folder "TmpMail" in the data folder, made private when
// missing.
QString tmpMailFolder();
void SubCheckTmpMailFolder();

// Ends the program with that status: at once when its event loop runs, else
// as soon as start-up sees it.
void EndProgram(int exitCode);
bool programEnding();
int programExitCode();
// Forgets an ending that a test has checked.
void clearProgramEnding();

} // namespace zarno::core
