#pragma once

#include <cstddef>

namespace DBACCESS {

// The layout of the wire protocol's message header, which begins every
// request and reply (length, request id, the id of the request a reply
// answers, operation), and of the rest of an OP_REPLY's header (response
// flags, cursor id, starting point, document count): sizes and offsets in
// bytes.
constexpr std::size_t kLengthFieldSize = 4;
constexpr std::size_t kRequestIdOffset = 4;
constexpr std::size_t kResponseToOffset = 8;
constexpr std::size_t kOperationOffset = 12;
constexpr std::size_t kMessageHeaderSize = 16;
constexpr std::size_t kReplyFlagsOffset = 16;
constexpr std::size_t kDocumentCountOffset = 32;
constexpr std::size_t kReplyHeaderSize = 36;

}  // namespace DBACCESS
