#include "core/ProgramVariables.h"

namespace zarno::core {

ProgramVariables& app()
{
    static ProgramVariables variables;
    return variables;
}

} // namespace zarno::core
