#pragma once

#include <QString>

namespace zarno::core {

// The contact history window's entry point, as windows of other subsystems
// reach it through the window registry: adds a note for gCurrentContactID,
// dated today for an empty date text.
class ContactHistoryEntry {
public:
    virtual ~ContactHistoryEntry() = default;
    virtual void SubAddHistoryRecord(const QString& dateText, const QString& memo) = 0;
};

// The history window, loaded (hidden) when it is not; null while no
// subsystem provides it.
ContactHistoryEntry* contactHistoryWindow();

// Asks "Enter <kind> into contact history?"; on Yes opens the history window
// of gCurrentContactID and adds the note, dated today.
void SubAskContactHistory(const QString& kind, const QString& note);

} // namespace zarno::core
