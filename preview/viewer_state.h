#pragma once

#include <QString>

#include <optional>

namespace preview {

// How a saved report was last shown, remembered per file so that it opens
// again where the reader left it: the page, the zoom in per cent and the
// zoom mode (the preview control's TZoomMode). Kept in
// $XDG_STATE_HOME/corvanta/viewer-state.json (~/.local/state when unset),
// keyed by the file's canonical path, for the files most recently shown.
struct FileViewState {
    int page = 1;
    int zoom = 100;
    int zoomMode = 2;
};

// The state remembered for the file; none for a file not remembered or a
// state file that cannot be read.
std::optional<FileViewState> RememberedView(const QString& fileName);
// Remembers the state for the file, replacing the state file as a whole
// once the new one is written; a state file that cannot be written is left
// as it was.
void RememberView(const QString& fileName, const FileViewState& state);
// Where the states are kept.
QString ViewerStateFile();

} // namespace preview
