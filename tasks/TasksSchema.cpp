#include "tasks/TasksSchema.h"

#include "core/DatabaseConnection.h"

namespace zarno::tasks {

void registerSchema()
{
    core::registerSchemaStep(2, QStringLiteral(":/sql/tasks/002_tasks.sql"));
    core::registerSchemaStep(5, QStringLiteral(":/sql/tasks/005_tasks.sql"));
}

} // namespace zarno::tasks
