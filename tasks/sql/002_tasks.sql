-- The task list's table, as far as the planner reads and writes it: an
-- event made from a task keeps its TaskID and shows its Description.
CREATE TABLE Tasks (
    TaskID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    Description TEXT
);
