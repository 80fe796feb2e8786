#pragma once

namespace platform {

// The files a process is writing that must not outlive it: the hidden partial
// outputs next to their targets. While one is listed, SIGTERM, SIGINT and
// SIGHUP first remove every listed file and then end the process as the
// signal would have. The handler is installed with the first listing, for
// each of those signals that still has its default action (one that is
// ignored, or handled by the program, is left alone).
namespace PartialFiles {

// Lists path (a copy is kept). Returns the slot to give back to Remove, or
// -1 when the path is too long or every slot is taken; the file is then not
// removed on a signal.
int Add(const char* path);
// Takes the file off the list (it is not removed); -1 is ignored.
void Remove(int slot);

} // namespace PartialFiles

} // namespace platform
