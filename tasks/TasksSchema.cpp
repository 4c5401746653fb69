#include "tasks/TasksSchema.h"

#include "shell/core/DatabaseConnection.h"

namespace zarno::tasks {

void registerSchema()
{
    shell::registerSchemaStep(2, QStringLiteral(":/sql/tasks/002_tasks.sql"));
    shell::registerSchemaStep(5, QStringLiteral(":/sql/tasks/005_tasks.sql"));
}

} // namespace zarno::tasks
