#pragma once

#include <string>

#include "platform/Status.h"

// The mail task keeps its addresses and its report path as safe text
// (printable ASCII without '"' and '`'; other bytes are dropped) and trims
// them. A text that would come out changed would mail some other person or
// file, so a run refuses it before it writes anything.

namespace REPORTFRAME {

// Whether the "-email" text can be mailed to; the failure says why not,
// e.g. -email ";;" holds no e-mail address. Blanks around the whole text do
// not matter (they were never part of an address).
PLATFORM::Status CheckEmailList(const std::string& emailList);

// Whether the task can name this (absolute, native) path as it is; the
// failure says why not.
PLATFORM::Status CheckMailPath(const std::string& path);

}  // namespace REPORTFRAME
