#include "tool_command.h"
int RunText(const ToolArgs&) {
    return 1;
}
int RunFind(const ToolArgs&) {
    return 1;
}
int RunSalvage(const ToolArgs&) {
    return 1;
}
