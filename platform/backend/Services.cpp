#include "platform/backend/Services.h"

#include "platform/RunContext.h"
#include "platform/media/CameraRoll.h"
#include "platform/store/SharedObject.h"

#include <optional>
#include <system_error>

namespace platform {

namespace {
struct FoldersRun {
    std::optional<DataFolders> folders;
};
std::optional<DataFolders>& current() { return runState<FoldersRun>("the data folders").folders; }
}  // namespace

DataFolders defaultDataFolders() {
    DataFolders f;
    f.data = SharedObject::defaultDataDirectory();
    f.gallery = f.data / "gallery";
    return f;
}

bool useDataFolders(const DataFolders& folders, std::string* error) {
    for (const auto& dir : {folders.data, folders.gallery}) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !std::filesystem::is_directory(dir)) {
            if (error)
                *error = "cannot use the folder " + dir.string() + ": " +
                         (ec ? ec.message() : std::string("not a folder"));
            return false;
        }
    }
    SharedObject::setDataDirectory(folders.data);
    CameraRoll::setFolder(folders.gallery);
    current() = folders;
    return true;
}

const DataFolders& dataFolders() {
    if (!current()) current() = defaultDataFolders();
    return *current();
}

}  // namespace platform
