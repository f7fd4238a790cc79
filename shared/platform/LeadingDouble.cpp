#include "platform/LeadingDouble.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace PLATFORM {

// std::from_chars reads neither blanks, a plus sign nor the 0x prefix, and
// refuses a number too small for a double as it does one too large.
bool ReadLeadingDouble(const std::string& text, double& number) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(begin, &end);
    if (end == begin || (errno == ERANGE && std::isinf(read))) {
        return false;
    }
    number = read;
    return true;
}

}  // namespace PLATFORM
