-- The address book: one row per contact of a user, with the dated notes of
-- its history. Texts are stored as typed and never Null, so that an empty
-- box reads back empty; dates are 'YYYY-MM-DD' text, so that text order is
-- date order.

CREATE TABLE Contacts (
    ContactID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL,
    Name TEXT NOT NULL DEFAULT '',
    "Home phone" TEXT NOT NULL DEFAULT '',
    "Cell phone" TEXT NOT NULL DEFAULT '',
    Email TEXT NOT NULL DEFAULT '',
    "Home address" TEXT NOT NULL DEFAULT '',
    "Home city" TEXT NOT NULL DEFAULT '',
    "Home state" TEXT NOT NULL DEFAULT '',
    "Home ZIP" TEXT NOT NULL DEFAULT '',
    "Home country" TEXT NOT NULL DEFAULT '',
    Company TEXT NOT NULL DEFAULT '',
    "Business phone" TEXT NOT NULL DEFAULT '',
    "Business Cell phone" TEXT NOT NULL DEFAULT '',
    Fax TEXT NOT NULL DEFAULT '',
    Pager TEXT NOT NULL DEFAULT '',
    "Business Email" TEXT NOT NULL DEFAULT '',
    Department TEXT NOT NULL DEFAULT '',
    Office TEXT NOT NULL DEFAULT '',
    "Job title" TEXT NOT NULL DEFAULT '',
    "Business address" TEXT NOT NULL DEFAULT '',
    "Business city" TEXT NOT NULL DEFAULT '',
    "Business state" TEXT NOT NULL DEFAULT '',
    "Business ZIP" TEXT NOT NULL DEFAULT '',
    "Business country" TEXT NOT NULL DEFAULT '',
    -- Null = never contacted; otherwise the latest date of the history.
    "Last contact date" TEXT
        CHECK ("Last contact date" IS NULL
               OR date("Last contact date", '+0 days') IS "Last contact date")
);

CREATE INDEX "Contacts by user" ON Contacts (UserLink, Name);

-- A contact's notes go with it.
CREATE TABLE "Contact history" (
    ContactHistoryID INTEGER PRIMARY KEY AUTOINCREMENT,
    ContactLink INTEGER NOT NULL REFERENCES Contacts (ContactID) ON DELETE CASCADE,
    "Contact date" TEXT NOT NULL
        CHECK (date("Contact date", '+0 days') IS "Contact date"),
    Memo TEXT
);

CREATE INDEX "Contact history by contact" ON "Contact history" (ContactLink, "Contact date");

-- Every contact with its age of last contact in days (today minus the date:
-- 0 today, 1 yesterday, -1 tomorrow) and the first and last word of its name
-- as sort keys.
CREATE VIEW "Contacts Q" AS
SELECT c.*,
       CASE WHEN c."Last contact date" IS NULL THEN 'Never contacted'
            ELSE CAST(julianday(today()) - julianday(c."Last contact date") AS INTEGER)
       END AS Daycount,
       CAST(julianday(today()) - julianday(c."Last contact date") AS INTEGER) AS DaysSince,
       CASE WHEN instr(trim(c.Name), ' ') > 0
            THEN substr(trim(c.Name), 1, instr(trim(c.Name), ' ') - 1)
            ELSE trim(c.Name)
       END AS LeftName,
       -- Right-trimming every character but the blank leaves the text up to
       -- its last blank; what follows is the last word.
       substr(trim(c.Name),
              length(rtrim(trim(c.Name), replace(trim(c.Name), ' ', ''))) + 1) AS RightName
FROM Contacts c;

-- A contact's notes, newest first.
CREATE VIEW "Contact history Q" AS
SELECT ContactHistoryID, ContactLink, "Contact date", Memo
FROM "Contact history"
ORDER BY "Contact date" DESC, ContactHistoryID DESC;

CREATE VIEW "Last contact date Q" AS
SELECT ContactLink, max("Contact date") AS "Last date"
FROM "Contact history"
GROUP BY ContactLink;
