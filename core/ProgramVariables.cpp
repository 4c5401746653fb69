#include "shell/core/ProgramVariables.h"

namespace zarno::shell {

ProgramVariables& app()
{
    static ProgramVariables variables;
    return variables;
}

} // namespace zarno::shell
