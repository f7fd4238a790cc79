/*
 * Builds the banner text that names a report program, its version and its build.
 */
#include "reportframe/Banner.h"

#include "runtime/SharedConstants.h"

namespace REPORTFRAME {

namespace {

const char* const kMaker = "Corvane";
const char* const kProduct = "Quorix";
const char* const kBuildDate = "Apr 11 2024";

}  // namespace

std::string FormatBanner(const std::string& programName) {
    // kVersionMajor and the other parts are strings joined with dots, e.g. 5, 2 and 118 give
    // "5.2.118".
    const std::string version = kVersionMajor + "." + kVersionMinor + "." + kVersionBuild;
    return std::string(kMaker) + " " + kProduct + "\r\n" + programName + " Version: " + version +
           " Built: " + kBuildDate + "\r\n";
}

}  // namespace REPORTFRAME
