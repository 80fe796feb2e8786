#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// The files this process holds open through TFileStream, by device and inode.
// It stands in for the Windows sharing modes: a file held open by a stream
// cannot be created anew or replaced ("Cannot create file %s"), and a file
// held with no sharing cannot be opened again.
namespace OpenFileRegistry {

enum class Sharing { ReadShared, Exclusive };

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator<(const FileId& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

// Records a hold; false when the file is already held in a way that excludes
// this one (an exclusive hold excludes any other; any hold excludes an
// exclusive one).
bool Acquire(FileId id, Sharing sharing);
void Release(FileId id);
bool IsHeld(FileId id);
// True when a file of that name exists and is held open by this process.
bool IsPathHeld(const std::string& path);

} // namespace OpenFileRegistry

} // namespace platform
