#pragma once

#include <QString>

#include <functional>

namespace zarno::compactor {

// What the program does with the database: compact it, keeping the old file
// as the backup, or only write a fresh backup of it. A conversion is the
// compaction of a file still in the older cipher form (the copy is always
// written in the current one), and does nothing to a file in the current
// form.
enum class Job { Compact, Backup, Convert };

// The steps of the work, in the order they run.
enum class Step {
    Lock,          // the database lock, exclusively
    Open,          // the database, with the key
    RemoveStale,   // what an earlier run left of the new file
    Export,        // the encrypted copy into the new file
    Prove,         // the copy opens, is whole and holds every row
    Close,         // both connections, and the new file synced
    KeepOld,       // a second name for the old file (compaction)
    Swap,          // the folder synced, then the new file in place of the database (compaction)
    ReplaceBackup, // the backup in place of an older one
    SyncFolder,    // the renames made durable
    Release,       // the lock
};
QString stepName(Step step);

// How the work ended. A failure carries the engine's number and
// description, or our own naming the cause.
struct Outcome {
    bool ok = false;
    qint64 number = 0;
    QString description;
    QString backupPath;
    // False when a conversion found nothing to convert.
    bool changed = true;
};

struct WorkHooks {
    // Runs at each step boundary, before the step.
    std::function<void(Step)> beforeStep;
    // Tests make a step fail as the system would have failed it.
    std::function<bool(Step)> fail;
    // Each change to the folder's names, in order, as it is made: "create",
    // "unlink", "link" and "rename" with the names of the folder it touches,
    // and "sync" of the folder. The engine's own removals of its journal
    // files at closing are reported as unlinks.
    std::function<void(const QString& call, const QString& name, const QString& to)> folderCall;
};

// The whole work on the database of that folder. On any failure the
// database file stands as it was.
Outcome runWork(Job job, const QString& folder, const QString& key, const WorkHooks& hooks = {});

// The window's texts.
QString progressText(Job job);
QString outcomeText(Job job, const Outcome& outcome);

} // namespace zarno::compactor
