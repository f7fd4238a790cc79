/*
 * Checks a raw OP_REPLY message before the library parses it: the header's length, operation code
 * and document count, then every BSON document byte by byte. DocumentCheck walks a document with a
 * bounds check on each size, descending into sub-documents and arrays, and leaves the first
 * problem's text in the caller's string. Documents deeper than kMaxDocumentNesting are skipped
 * whole but flagged, so CheckReply gives TooDeep only for a reply that is otherwise sound, and
 * Malformed for any structural fault.
 */
#include "dbaccess/ReplyCheck.h"

#include <cstdint>
#include <cstring>

#include "Poco/NumberFormatter.h"

#include "dbaccess/ReplyHeader.h"
#include "dbaccess/WireInt32.h"

namespace DBACCESS {

namespace {

// The operation code of OP_REPLY.
const std::int32_t kReplyOperation = 1;

// Walks the BSON document at data[pos] that must end by end; on success pos
// is just past it.
class DocumentCheck {
public:
    // problem is written only on failure, by Fail; the referenced string must outlive the check.
    DocumentCheck(const unsigned char* data, std::string& problem)
        : data_(data), problem_(problem), tooDeep_(false) {}

    // True when a document nested deeper than kMaxDocumentNesting was met.
    bool TooDeep() const { return tooDeep_; }

    bool Document(std::size_t& pos, std::size_t end, int depth) {
        // Five bytes is the smallest document: a four-byte size and the terminating zero. The
        // callers keep pos at most end, so the subtraction cannot wrap.
        if (end - pos < 5) return Fail("a document cut short");
        const std::int32_t size = ReadInt32(data_ + pos);
        // Example: with end - pos = 20, a size of 21 is refused and a size of 20 ends exactly at
        // end.
        if (size < 5 || static_cast<std::size_t>(size) > end - pos)
            return Fail("a document size of " + Poco::NumberFormatter::format(size) +
                        " beyond its bounds");
        const std::size_t documentEnd = pos + static_cast<std::size_t>(size);
        // Values end before the document's terminating zero.
        const std::size_t last = documentEnd - 1;
        if (data_[last] != 0) return Fail("a document without its terminating zero");
        // A top-level document is depth 0 and each nested document or array adds one.
        if (depth > kMaxDocumentNesting) {
            // Skipped whole, without walking further down: the rest of the
            // reply is still checked, so that only a reply that is sound
            // apart from its depth is told apart as too deep.
            tooDeep_ = true;
            pos = documentEnd;
            return true;
        }
        std::size_t p = pos + 4;
        for (;;) {
            // The first type byte lies at most at last, because size is at least 5; a zero type
            // byte at last ends the loop.
            const unsigned char type = data_[p++];
            if (type == 0) {
                // A zero type byte before last means the size claims more bytes than the elements
                // use.
                if (p != documentEnd) return Fail("a document that ends before its size");
                break;
            }
            if (!CString(p, last)) return Fail("an element name running past its document");
            // Value records its own problem text.
            if (!Value(type, p, last, depth)) return false;
            if (p > last) return Fail("an element running past its document");
        }
        pos = documentEnd;
        return true;
    }

private:
    bool Value(unsigned char type, std::size_t& p, std::size_t last, int depth) {
        switch (type) {
            case 0x01:  // double
            case 0x09:  // UTC datetime
            case 0x11:  // timestamp
            case 0x12:  // 64-bit integer
                return Skip(p, 8, last);
            case 0x10:  // 32-bit integer
                return Skip(p, 4, last);
            case 0x07:  // ObjectId
                return Skip(p, 12, last);
            case 0x08:  // boolean
                return Skip(p, 1, last);
            case 0x0A:  // null
                return true;
            case 0x02:  // string
            case 0x0D:  // JavaScript code
            {
                if (!Fits(p, 4, last)) return Fail("a string cut short");
                // size counts the text and its zero, so 1 is the empty string. Example: with last
                // - p = 10, at most 6 bytes may follow the four-byte size.
                const std::int32_t size = ReadInt32(data_ + p);
                // The library drops the last byte of every string: never less
                // than the terminating zero.
                if (size < 1 || static_cast<std::size_t>(size) > last - p - 4)
                    return Fail("a string size of " + Poco::NumberFormatter::format(size) +
                                " beyond its bounds");
                p += 4 + static_cast<std::size_t>(size);
                // The byte just before the new p is the string's own last byte, which must be its
                // zero.
                if (data_[p - 1] != 0) return Fail("a string without its terminating zero");
                return true;
            }
            case 0x05:  // binary
            {
                // Five bytes: the four-byte length and the subtype byte; the data follows, and a
                // size of 0 is allowed.
                if (!Fits(p, 5, last)) return Fail("binary data cut short");
                const std::int32_t size = ReadInt32(data_ + p);
                if (size < 0 || static_cast<std::size_t>(size) > last - p - 5)
                    return Fail("a binary size of " + Poco::NumberFormatter::format(size) +
                                " beyond its bounds");
                p += 5 + static_cast<std::size_t>(size);
                return true;
            }
            case 0x0B:  // regular expression: pattern and options
                // Two zero-terminated texts in a row: the pattern, then the options.
                if (!CString(p, last) || !CString(p, last))
                    return Fail("a regular expression running past its document");
                return true;
            case 0x03:  // document
            case 0x04:  // array
                // Nested documents and arrays share the document layout; each must end by last,
                // inside its parent and before the parent's zero, one level deeper.
                return Document(p, last, depth + 1);
            default:
                // Any other type byte fails the whole reply, naming the type in hex.
                return Fail("an element of type 0x" +
                            Poco::NumberFormatter::formatHex(static_cast<unsigned>(type), 2) +
                            ", which the library cannot read");
        }
    }

    bool Fits(std::size_t p, std::size_t size, std::size_t last) const {
        // Testing size <= last - p after p <= last keeps p + size from overflowing.
        return p <= last && size <= last - p;
    }

    bool Skip(std::size_t& p, std::size_t size, std::size_t last) {
        if (!Fits(p, size, last)) return Fail("a value cut short");
        p += size;
        return true;
    }

    // A zero-terminated text that ends before last.
    bool CString(std::size_t& p, std::size_t last) const {
        // memchr searches only from p up to but not including last, so the text's zero must lie
        // before the document's own terminator; p ends just past it.
        if (p >= last) return false;
        const void* zero = std::memchr(data_ + p, 0, last - p);
        if (zero == nullptr) return false;
        p = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - data_) + 1;
        return true;
    }

    bool Fail(const std::string& what) {
        problem_ = what;
        return false;
    }

    const unsigned char* data_;
    std::string& problem_;
    bool tooDeep_;
};

}  // namespace

ReplyVerdict CheckReply(std::string_view message, std::string& problem) {
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    const std::size_t size = message.size();
    // The whole header must be present before any of its fields is read.
    if (size < kReplyHeaderSize) {
        problem =
            "a reply of " + Poco::NumberFormatter::format(size) + " bytes, shorter than its header";
        return ReplyVerdict::Malformed;
    }
    const std::int32_t length = ReadInt32(data);
    // The length field must equal the received size exactly; a negative value is refused before
    // the cast.
    if (length < 0 || static_cast<std::size_t>(length) != size) {
        problem = "a reply whose length field says " + Poco::NumberFormatter::format(length) +
                  " for " + Poco::NumberFormatter::format(size) + " bytes";
        return ReplyVerdict::Malformed;
    }
    const std::int32_t operation = ReadInt32(data + kOperationOffset);
    if (operation != kReplyOperation) {
        problem = "a message of operation " + Poco::NumberFormatter::format(operation) +
                  " instead of a reply";
        return ReplyVerdict::Malformed;
    }
    const std::int32_t count = ReadInt32(data + kDocumentCountOffset);
    if (count < 0) {
        problem = "a reply announcing " + Poco::NumberFormatter::format(count) + " documents";
        return ReplyVerdict::Malformed;
    }
    DocumentCheck check(data, problem);
    std::size_t pos = kReplyHeaderSize;
    for (std::int32_t i = 0; i < count; ++i) {
        // Checked first so that running out of bytes is reported as fewer documents than
        // announced.
        if (pos == size) {
            problem = "a reply with fewer documents than it announces";
            return ReplyVerdict::Malformed;
        }
        if (!check.Document(pos, size, 0)) return ReplyVerdict::Malformed;
    }
    // Bytes left after the announced count of documents are refused as well.
    if (pos != size) {
        problem = "a reply with bytes after its last document";
        return ReplyVerdict::Malformed;
    }
    // Depth is reported only after the whole reply has passed every other check.
    if (check.TooDeep()) {
        problem = "documents nested deeper than " +
                  Poco::NumberFormatter::format(kMaxDocumentNesting) + " levels";
        return ReplyVerdict::TooDeep;
    }
    return ReplyVerdict::Sound;
}

}  // namespace DBACCESS
