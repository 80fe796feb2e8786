#pragma once

// The folder of a Xapian index: a format file naming the folders of its
// shards, and those folders. A shard compacted is written into a folder of a
// new name; the format file is then replaced whole (written beside it and
// renamed over it), so a reader finds either the old shards or the new ones,
// and the old folder is removed. Readers that find a shard gone read the
// format file again.

#include <string>
#include <vector>

namespace archive {

// The shard folders the format file in folder names (full paths); empty
// when folder holds no index. Raises IndexError (NewerVersion) for the
// index of a newer qrptool.
std::vector<std::string> ReadShardFolders(const std::string& folder);
// Replaces the format file, with one of this version. Raises IndexError.
void WriteShardFolders(const std::string& folder, const std::vector<std::string>& shards);
// Whether the index in folder is of the first version: its pages are all
// packed fields, which a qrptool of that version reads.
bool IsFirstVersion(const std::string& folder);
// Makes a new index of `shards` empty shards in folder (a new or empty
// folder); its shard folders. Raises IndexError.
std::vector<std::string> MakeIndexFolder(const std::string& folder, int shards);
// A new name for a shard folder, to compact it into.
std::string NextShardFolder(const std::string& shard);

} // namespace archive
