-- Every downloaded message, whole, one row per message and user. No foreign
-- key to User: removing a user leaves their mail rows alone.
CREATE TABLE "Mail messages" (
    RecID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL,
    MessageID TEXT,
    Subject TEXT,
    Subject2 TEXT,
    MessageBody BLOB,
    ReplyTo TEXT,
    Read INTEGER NOT NULL DEFAULT 0 CHECK (Read IN (0, 1)),
    "Receive date" TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
-- Both programs store mail; neither may store one message twice.
CREATE UNIQUE INDEX "Mail messages by user and id" ON "Mail messages" (UserLink, MessageID);

-- Each mail server's port and protection: 0 none, 1 STARTTLS, 2 SSL/TLS.
ALTER TABLE "User" ADD COLUMN "Mail port" INTEGER NOT NULL DEFAULT 110;
ALTER TABLE "User" ADD COLUMN "Mail security" INTEGER NOT NULL DEFAULT 0
    CHECK ("Mail security" IN (0, 1, 2));
ALTER TABLE "User" ADD COLUMN "SMTP port" INTEGER NOT NULL DEFAULT 25;
ALTER TABLE "User" ADD COLUMN "SMTP security" INTEGER NOT NULL DEFAULT 0
    CHECK ("SMTP security" IN (0, 1, 2));
