/*
 * Works out the user's support folder under the platform's data folder and, when it exists or can
 * be made, makes it the host's only support folder.
 */
#include "sim/user_support_folder.h"

#include <cstdlib>
#include <system_error>

#include "contract/names.h"
#include "engine/file_path.h"
#include "sim/sim_application.h"

namespace navisaz::sim {

namespace fs = std::filesystem;

namespace {

fs::path UserDataFolder() {
#ifdef _WIN32
    if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData != nullptr && *appData != 0)
        return fs::path(appData);
#else
    // Only an absolute path counts: an empty or relative XDG_DATA_HOME falls through to HOME, and
    // with neither the result is empty.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
        return PathFromUtf8(data);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return PathFromUtf8(home) / ".local" / "share";
#endif
    return {};
}

}  // namespace

fs::path UserSupportFolder() {
    const fs::path data = UserDataFolder();
    return data.empty() ? fs::path() : data / "navisaz" / "support";
}

void UseUserSupportFolder(SimApplication& host) {
    const fs::path folder = UserSupportFolder();
    std::error_code error;
    // create_directories returns false with no error when the folder already exists, so only a set
    // error code gives up.
    if (folder.empty() || (!fs::create_directories(folder, error) && error))
        return;
    host.supportFolders = {Widen(PathToUtf8(folder))};
}

}  // namespace navisaz::sim
