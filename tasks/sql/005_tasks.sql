-- The to-do list proper: a task's dates and priority, its checklist, and the
-- views the task windows, the planner and the tray program read. Every task
-- already stored keeps its key, owner and text (the events made from it keep
-- showing that text); its new date columns start empty.

ALTER TABLE Tasks ADD COLUMN "Task assignment date" TEXT
    CHECK ("Task assignment date" IS NULL
           OR date("Task assignment date", '+0 days') IS "Task assignment date");
ALTER TABLE Tasks ADD COLUMN "Task due date" TEXT
    CHECK ("Task due date" IS NULL OR date("Task due date", '+0 days') IS "Task due date");
ALTER TABLE Tasks ADD COLUMN "Task completion date" TEXT
    CHECK ("Task completion date" IS NULL
           OR date("Task completion date", '+0 days') IS "Task completion date");
-- "00" to "50"; NULL = no priority.
ALTER TABLE Tasks ADD COLUMN "Task priority" TEXT
    CHECK ("Task priority" IS NULL
           OR ("Task priority" GLOB '[0-5][0-9]' AND "Task priority" <= '50'));

CREATE INDEX "Tasks by user" ON Tasks (UserLink, TaskID);

-- A description holds at most 50 characters. The event editor renames a task
-- with whatever text its event had, so a longer text is cut rather than
-- refused, whoever writes it.
UPDATE Tasks SET Description = substr(Description, 1, 50) WHERE length(Description) > 50;
CREATE TRIGGER "Tasks description on insert" AFTER INSERT ON Tasks
WHEN length(NEW.Description) > 50
BEGIN
    UPDATE Tasks SET Description = substr(NEW.Description, 1, 50) WHERE TaskID = NEW.TaskID;
END;
CREATE TRIGGER "Tasks description on update" AFTER UPDATE OF Description ON Tasks
WHEN length(NEW.Description) > 50
BEGIN
    UPDATE Tasks SET Description = substr(NEW.Description, 1, 50) WHERE TaskID = NEW.TaskID;
END;

CREATE TABLE Checklist (
    CheckListID INTEGER PRIMARY KEY AUTOINCREMENT,
    TaskLink INTEGER NOT NULL REFERENCES Tasks (TaskID) ON DELETE CASCADE,
    Checktext TEXT CHECK (Checktext IS NULL OR length(Checktext) <= 50),
    Status INTEGER NOT NULL DEFAULT 0 CHECK (Status IN (0, 1))
);
CREATE INDEX "Checklist by task" ON Checklist (TaskLink, CheckListID);

-- DueDays: days from today to the due date (below 0 overdue, 0 today).
-- Performance: days from the due date to the completion (above 0 = late).
CREATE VIEW TaskQ AS
SELECT t.TaskID,
       t.UserLink,
       t.Description,
       t."Task assignment date",
       t."Task due date",
       t."Task completion date",
       t."Task priority",
       CAST(julianday(t."Task due date") - julianday(today()) AS INTEGER) AS DueDays,
       CAST(julianday(t."Task completion date") - julianday(t."Task due date") AS INTEGER)
           AS Performance
FROM Tasks AS t;

CREATE VIEW "Checklist Q" AS
SELECT CheckListID, TaskLink, Checktext, Status FROM Checklist ORDER BY CheckListID;

-- What the tray program shows of a user's open tasks. The counts have no
-- row for a user with none.
CREATE VIEW "Task pending count Q" AS
SELECT UserLink, count(*) AS Count FROM TaskQ
WHERE "Task completion date" IS NULL AND (DueDays IS NULL OR DueDays >= 0)
GROUP BY UserLink;

CREATE VIEW "Task today count Q" AS
SELECT UserLink, count(*) AS Count FROM TaskQ
WHERE "Task completion date" IS NULL AND DueDays = 0
GROUP BY UserLink;

CREATE VIEW "Task overdue count Q" AS
SELECT UserLink, count(*) AS Count FROM TaskQ
WHERE "Task completion date" IS NULL AND DueDays < 0
GROUP BY UserLink;

CREATE VIEW "Task incomplete list Q" AS
SELECT UserLink, TaskID, Description, DueDays AS Duedays FROM TaskQ
WHERE "Task completion date" IS NULL
ORDER BY "Task due date" IS NULL, "Task due date", TaskID;
