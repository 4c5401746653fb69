-- Documents and web links, each kept in named groups of the user's own.
-- A group is listed only with GroupType 0; a Null Expanded stays collapsed.
CREATE TABLE "Document groups" (
    DocGroupID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    DocGroupName TEXT COLLATE NOCASE,
    Expanded INTEGER DEFAULT 0,
    GroupType INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "Document groups by user" ON "Document groups" (UserLink, GroupType, DocGroupName);

CREATE TABLE Documents (
    MemoID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    Subject TEXT COLLATE NOCASE,
    "Creation date" TEXT,
    "Modified date" TEXT,
    DocumentGroup INTEGER NOT NULL DEFAULT 0,
    Document TEXT
);
CREATE INDEX "Documents by group" ON Documents (UserLink, DocumentGroup, Subject);

CREATE TABLE "Web groups" (
    WebGroupID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    WebGroupName TEXT COLLATE NOCASE,
    Expanded INTEGER DEFAULT 0,
    GroupType INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "Web groups by user" ON "Web groups" (UserLink, GroupType, WebGroupName);

CREATE TABLE Webs (
    WebID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    Web TEXT COLLATE NOCASE,
    URL TEXT,
    WebGroup INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "Webs by group" ON Webs (UserLink, WebGroup, Web);

-- One row per site root and user.
CREATE TABLE PastURLs (
    PastURLID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL DEFAULT 0,
    URL TEXT NOT NULL,
    UNIQUE (UserLink, URL)
);
