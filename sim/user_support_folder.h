#pragma once

#include <filesystem>

namespace navisaz::sim {

class SimApplication;

// The user's own support folder of the substitute host, as AutoCAD keeps one per user: the host
// searches it first, and programs that serve the host lay their lisp files and fonts there.
// Under the user's application data (%APPDATA% on Windows, $XDG_DATA_HOME or ~/.local/share
// elsewhere); empty when the system names no such place.
std::filesystem::path UserSupportFolder();

// Makes the user's support folder the host's support path, creating the folder when it is
// missing. A folder that cannot be made leaves the host without one, as before.
void UseUserSupportFolder(SimApplication& host);

}  // namespace navisaz::sim
