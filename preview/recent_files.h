#pragma once

#include <QString>

namespace preview {

// The list of recently used files that desktops and file dialogs read:
// $XDG_DATA_HOME/recently-used.xbel (~/.local/share when unset), the
// freedesktop desktop-bookmark format. A file shown is added to it, or its
// entry marked as used again, with the viewer among its applications; every
// other entry stays as it was. The list is replaced as a whole once the new
// one is written; a list that cannot be read as XBEL is not touched.
void AddRecentFile(const QString& fileName);
// Where the list is kept.
QString RecentFilesList();

} // namespace preview
