#pragma once

namespace preview {

// The viewer's own view preferences, for every report alike: whether pages
// are shown one under another. Kept in a small file of settings under the
// user's configuration folder ($XDG_CONFIG_HOME, ~/.config when unset).
bool ContinuousViewChosen();
void ChooseContinuousView(bool continuous);

} // namespace preview
