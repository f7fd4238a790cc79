#include "dbaccess/ObjectIdText.h"

#include "Poco/Ascii.h"
#include "Poco/BinaryWriter.h"
#include "Poco/MemoryStream.h"
#include "Poco/MongoDB/BSONWriter.h"

#include "platform/HexDigits.h"

namespace DBACCESS {

bool IsObjectIdText(const std::string& text) {
    if (text.size() != 24) return false;
    for (char c : text) {
        if (!Poco::Ascii::isHexDigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

Poco::MongoDB::ObjectId::Ptr MakeObjectId(const std::string& text) {
    if (!IsObjectIdText(text)) return Poco::MongoDB::ObjectId::Ptr();
    return new Poco::MongoDB::ObjectId(text);
}

std::string ObjectIdText(const Poco::MongoDB::ObjectId::Ptr& id) {
    std::string text;
    ObjectIdText(id, text);
    return text;
}

void ObjectIdText(const Poco::MongoDB::ObjectId::Ptr& id, std::string& text) {
    // The bytes are reached the one public way, by writing the id as BSON;
    // toString formats each byte on its own. The stream costs more to build
    // than the write (built for each id, it made a guest activity report of
    // 20,000 records over 500 mailboxes run 4% more instructions under
    // callgrind), so each thread keeps one.
    struct IdWriter {
        char bytes[12];
        Poco::MemoryOutputStream stream{bytes, sizeof bytes};
        Poco::BinaryWriter writer{stream};
    };
    thread_local IdWriter out;
    out.stream.clear();
    out.stream.rdbuf()->reset();
    // The library writes an id only from a modifiable pointer.
    Poco::MongoDB::ObjectId::Ptr written = id;
    Poco::MongoDB::BSONWriter(out.writer).write(written);
    text.clear();
    for (const char byte : out.bytes)
        PLATFORM::AppendHexByte(text, static_cast<unsigned char>(byte));
}

}  // namespace DBACCESS
