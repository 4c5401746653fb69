#pragma once

#include "platform/Database.h"

#include <vector>

namespace zarno::core {

// Every schema step of the database, oldest first: the user table's and those
// the program's subsystems registered.
std::vector<db::Migration> schemaSteps();
// A subsystem's step: the version it brings the database to and the
// resource that holds its script.
void registerSchemaStep(int version, const QString& resource);

// The main program's one connection, open from start-up to the end.
db::Database& database();
bool hasDatabase();
// Installs a connection (tests) or drops it (nullptr).
void setDatabase(std::unique_ptr<db::Database> database);

// Opens the data folder's database with the installation's password and
// brings its schema up to date. On the installation's first run
// (createIfNew) a missing file is created with the whole schema first. Any
// failure shows "Invalid password!" and returns false: the program ends, and
// no file has been created or changed.
bool SubOpenDatabase(bool createIfNew = false);
// The box of a database that cannot be opened, whatever the cause.
void SubShowOpenFailure();

} // namespace zarno::core
