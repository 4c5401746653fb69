-- The program launcher: named groups and the entries kept in them. An
-- entry's FilegroupLink is Null when it is in no group; it carries no
-- foreign key, so an entry whose group is gone stays and is listed only
-- under "All launch names".
CREATE TABLE "Launch groups" (
    FilegroupID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    "Group name" TEXT
);
CREATE INDEX "Launch groups by user" ON "Launch groups" (UserLink, FilegroupID);

CREATE TABLE "Launch favorites" (
    LaunchID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    FilegroupLink INTEGER,
    "File path" TEXT,
    "File name" TEXT
);
CREATE INDEX "Launch favorites by user" ON "Launch favorites" (UserLink, FilegroupLink, LaunchID);

-- Rows in the order they were made.
CREATE VIEW "Launch groupsQ" AS
    SELECT FilegroupID, UserLink, "Group name"
    FROM "Launch groups"
    ORDER BY FilegroupID;

CREATE VIEW "Lauch favoritesQ" AS
    SELECT LaunchID, UserLink, FilegroupLink, "File path", "File name"
    FROM "Launch favorites"
    ORDER BY LaunchID;
