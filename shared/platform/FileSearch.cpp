/*
 * Lists the entries of one folder whose names match a find pattern. The constructor splits the
 * search text at its last slash or backslash into a folder, translated by NativePath, and a
 * pattern, then opens the folder. Each Next call reads on until a name matches and statx can
 * describe it.
 */
#include "platform/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/FindPattern.h"
#include "platform/NativePath.h"

namespace PLATFORM {

namespace {

std::int64_t Seconds(const struct statx_timestamp& time) { return time.tv_sec; }

}  // namespace

FileSearch::FileSearch(const std::string& searchText) {
    // Example: "C:\vs\LOGS\A*.ltt" splits into the folder "C:\vs\LOGS\" and the pattern "A*.ltt".
    const std::size_t split = searchText.find_last_of("\\/");
    std::string folder;
    if (split == std::string::npos) {
        // A bare pattern, or a drive and a pattern ("C:*.ltt"): the folder is the
        // current one, or the drive's root.
        const bool drive = searchText.size() >= 2 && searchText[1] == ':';
        folder = drive ? NativePath(searchText.substr(0, 2)) : std::string(".");
        pattern_ = drive ? searchText.substr(2) : searchText;
    } else {
        folder = NativePath(searchText.substr(0, split + 1));
        pattern_ = searchText.substr(split + 1);
    }
    // An empty pattern, as from "logs/", leaves the folder unopened, so Next finds nothing.
    if (pattern_.empty()) {
        return;
    }
    folder_.reset(::opendir(folder.c_str()));
}

bool FileSearch::Next(FindRecord& record) {
    if (!folder_) {
        return false;
    }
    while (const dirent* entry = ::readdir(folder_.get())) {
        const std::string name = entry->d_name;
        if (!MatchesFindPattern(pattern_, name)) {
            continue;
        }
        struct statx info {};
        // statx is relative to the open folder's descriptor; an entry it cannot describe, such as
        // one removed meanwhile, is skipped.
        if (::statx(::dirfd(folder_.get()), entry->d_name, AT_STATX_SYNC_AS_STAT,
                    STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
            continue;
        }
        record.attributes = S_ISDIR(info.stx_mode) ? kFileAttributeDirectory : 0;
        record.writeTime = Seconds(info.stx_mtime);
        record.accessTime = Seconds(info.stx_atime);
        record.creationTime =
            (info.stx_mask & STATX_BTIME) ? Seconds(info.stx_btime) : record.writeTime;
        // Sizes of 4 GiB and more keep only their low 32 bits.
        record.size = static_cast<std::uint32_t>(info.stx_size);
        record.name = name;
        return true;
    }
    return false;
}

}  // namespace PLATFORM
