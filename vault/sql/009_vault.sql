-- The password vault: one row per entry. The password is kept as the
-- scrambler's output, a BLOB because it may hold the character 0. UserLink
-- has no foreign key: a deleted user's rows stay where they are.
CREATE TABLE "Password entries" (
    PasswordID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    Description TEXT,
    UserName TEXT,
    Password BLOB,
    LaunchApp TEXT
);
CREATE INDEX "Password entries by user" ON "Password entries" (UserLink, PasswordID);

-- Rows in the order they were made.
CREATE VIEW "Passwords Q" AS
    SELECT PasswordID, UserLink, Description, UserName, Password, LaunchApp
    FROM "Password entries"
    ORDER BY PasswordID;
