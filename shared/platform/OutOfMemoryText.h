#pragma once

#include <cstddef>
#include <string_view>

namespace PLATFORM {

// What a run that cannot get memory says: "out of memory: the run's address
// space is limited to <N> KiB (ulimit -v)" under such a limit, where memory
// runs out long before the machine's does; else "out of memory: " and the
// system's text. Built in a buffer of its own, for it is written where no
// memory may be left.
class OutOfMemoryText {
public:
    OutOfMemoryText();

    std::string_view Text() const { return {text_, size_}; }

private:
    void Append(std::string_view piece);

    char text_[128];
    std::size_t size_ = 0;
};

}  // namespace PLATFORM
