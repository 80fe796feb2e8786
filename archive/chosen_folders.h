#pragma once

// The folders of reports chosen for the archive index in the viewer, which
// `qrptool index --watch` keeps indexed when no folder is named:
// $XDG_CONFIG_HOME/corvanta/archive-folders (~/.config when XDG_CONFIG_HOME
// is not set), one absolute path a line.

#include <string>
#include <vector>

namespace archive {

std::string ChosenFoldersFile();
// The folders listed; none when the file is missing.
std::vector<std::string> ChosenFolders();
// Replaces the list as a whole (a new file renamed over the old one). Raises
// IndexError naming the file when it cannot be written.
void SaveChosenFolders(const std::vector<std::string>& folders);

} // namespace archive
