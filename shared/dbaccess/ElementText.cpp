#include "dbaccess/ElementText.h"

#include <charconv>
#include <locale>
#include <sstream>

#include "Poco/DateTime.h"
#include "Poco/Exception.h"
#include "Poco/LocalDateTime.h"
#include "Poco/MongoDB/ObjectId.h"
#include "Poco/Timestamp.h"
#include "Poco/Types.h"

#include "dbaccess/ObjectIdText.h"
#include "platform/LocalClock.h"
#include "runtime/DateTime.h"
#include "runtime/TimeText.h"

namespace DBACCESS {

namespace {

template <typename T>
bool ValueOf(const Poco::MongoDB::Element& element, T& value) {
    const auto* concrete = dynamic_cast<const Poco::MongoDB::ConcreteElement<T>*>(&element);
    if (concrete == nullptr) return false;
    value = concrete->value();
    return true;
}

template <typename T>
void StreamText(const T& value, std::string& text) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    text = stream.str();
}

template <typename T>
void DecimalText(T value, std::string& text) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.assign(digits, end);
}

// The system keeps its times as local 17-digit texts, so a datetime stored
// by some other writer reads (and sorts) like them.
void LocalTimeText(const Poco::Timestamp& utc, std::string& text) {
    text.clear();
    // 1601-01-01 and 10000-01-01, UTC, in microseconds since 1970.
    const Poco::Timestamp::TimeVal earliest = -11644473600LL * 1000000;
    const Poco::Timestamp::TimeVal latest = 253402300800LL * 1000000;
    if (utc.epochMicroseconds() < earliest || utc.epochMicroseconds() >= latest) return;
    PLATFORM::CalendarTime fields;
    try {
        const Poco::LocalDateTime local{Poco::DateTime(utc)};
        if (local.year() < 1601 || local.year() > 9999) return;
        fields.year = local.year();
        fields.month = local.month();
        fields.day = local.day();
        fields.hour = local.hour();
        fields.minute = local.minute();
        fields.second = local.second();
        fields.milliseconds = local.millisecond();
    } catch (const Poco::Exception&) {
        // No local time for it: as for a type without text.
        return;
    }
    DateTime local;
    if (PLATFORM::CalendarToTicks(fields, local.value)) text = FormatDbTimestamp(local);
}

}  // namespace

std::string ElementText(const Poco::MongoDB::Element& element) {
    std::string text;
    ElementText(element, text);
    return text;
}

void ElementText(const Poco::MongoDB::Element& element, std::string& text) {
    switch (element.type()) {
        case Poco::MongoDB::ElementTraits<double>::TypeId: {
            double value = 0;
            if (ValueOf(element, value)) return StreamText(value, text);
            break;
        }
        case Poco::MongoDB::ElementTraits<std::string>::TypeId:
            if (ValueOf(element, text)) return;
            break;
        case Poco::MongoDB::ElementTraits<Poco::MongoDB::ObjectId::Ptr>::TypeId: {
            Poco::MongoDB::ObjectId::Ptr value;
            if (ValueOf(element, value) && !value.isNull()) return ObjectIdText(value, text);
            break;
        }
        case Poco::MongoDB::ElementTraits<bool>::TypeId: {
            bool value = false;
            if (ValueOf(element, value)) {
                text = value ? "1" : "0";
                return;
            }
            break;
        }
        case Poco::MongoDB::ElementTraits<Poco::Int32>::TypeId: {
            Poco::Int32 value = 0;
            if (ValueOf(element, value)) return DecimalText(value, text);
            break;
        }
        case Poco::MongoDB::ElementTraits<Poco::Int64>::TypeId: {
            Poco::Int64 value = 0;
            if (ValueOf(element, value)) return DecimalText(value, text);
            break;
        }
        case Poco::MongoDB::ElementTraits<Poco::Timestamp>::TypeId: {
            Poco::Timestamp value;
            if (ValueOf(element, value)) return LocalTimeText(value, text);
            break;
        }
        default:
            break;
    }
    text.clear();
}

}  // namespace DBACCESS
