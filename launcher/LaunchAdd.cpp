#include "launcher/Launch.h"

#include "core/BrowserPanel.h"
#include "core/DatabaseConnection.h"
#include "core/SharedRoutines.h"
#include "launcher/LaunchNames.h"
#include "launcher/LaunchParts.h"
#include "launcher/LaunchStore.h"
#include "platform/FlexGrid.h"
#include "platform/Launch.h"

#include <QMimeData>

namespace zarno::launcher {

using namespace parts;

void Launch::Grid_DblClick(int index)
{
    if (index != 1)
        return;
    FlexGrid* grid = m_grid[1];
    const int row = grid->row();
    if (row < 0 || row >= grid->rows())
        return;
    m_pressedEntryRow = row;
    core::SubSelectGridRow(*grid, 0, grid->textMatrix(row, 0).toLongLong(), 2, 2, false, false);
    const QString path = grid->textMatrix(row, 3);
    if (path.trimmed().isEmpty())
        return;
    launch::start(launch::plan(path, core::browserPanelShown()), core::browserPanelNavigate);
}

void Launch::selectEntry(qint64 launchID)
{
    SubLoadFileList();
    core::SubSelectGridRow(*m_grid[1], 0, launchID, 2, 2, true, false);
}

bool Launch::Grid_OLEDragDrop(int index, const QMimeData* data)
{
    if (index != 1)
        return false;
    const DropContent content = classifyDrop(data);
    switch (content.kind) {
    case DropContent::Kind::Files:
        addDroppedFiles(content.files);
        return true;
    case DropContent::Kind::Text:
        SubAddNewURL(selectedGroupKey(), content.text);
        return true;
    case DropContent::Kind::Nothing:
        break;
    }
    return false;
}

void Launch::addDroppedFiles(const QStringList& files)
{
    const qint64 group = selectedGroupKey();
    for (const QString& path : files) {
        if (!addEntry(group, path, AppNameFromPath(path)))
            return;
    }
}

void Launch::SubAddNewURL(qint64 group, const QString& address)
{
    addEntry(group, address, siteNameFromAddress(address));
}

bool Launch::addEntry(qint64 group, const QString& target, const QString& name)
{
    if (!core::hasDatabase()) {
        core::SubShowError(kErrNoCurrentRecord, QStringLiteral("No database."),
                           QStringLiteral("Error adding new launch name!"));
        return false;
    }
    try {
        selectEntry(LaunchStore(core::database()).addEntry(currentUser(), group, target, name));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error saving favorite file!"));
    }
    return true;
}

} // namespace zarno::launcher
