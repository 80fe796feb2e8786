/*
 * Gives a RunSalvage that ignores its arguments and returns 1.
 */
#include "tool_command.h"
int RunSalvage(const ToolArgs&) {
    return 1;
}
