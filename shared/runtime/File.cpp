/*
 * Builds a File entry from one directory find record, keeping its name and joined path as given
 * and in upper case, with its three times, its size and whether it is a directory.
 */
#include "runtime/File.h"

#include "Poco/String.h"

namespace QXUTIL {

namespace {

// An empty folder gives the bare name; otherwise a backslash joins them, so "LOGS" and "A.ltt"
// give "LOGS\A.ltt".
std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "\\" + name;
}

}  // namespace

File::File(const PLATFORM::FindRecord& record, const std::string& folder)
    : kind_((record.attributes & PLATFORM::kFileAttributeDirectory) ? kKindDirectory : kKindFile),
      upperName_(Poco::toUpper(record.name)),
      upperPath_(Poco::toUpper(JoinPath(folder, record.name))),
      path_(JoinPath(folder, record.name)),
      name_(record.name),
      creationTime_(record.creationTime),
      accessTime_(record.accessTime),
      writeTime_(record.writeTime),
      size_(record.size) {}

}  // namespace QXUTIL
