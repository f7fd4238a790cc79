/*
 * Builds "reportmbactivity" documents as JSON text, seeds them through the test server, and runs
 * the staytally program with per-test folders. SetUp resets the server, seeds the test hotel and
 * makes "tmp" and "root" under dir_. RunStaytally then points TMPDIR and QUORIX_ROOT at those
 * folders, so SetUp must come first. Results are read back by small text scanners: MailTasks
 * splits the stored tasks into objects, and JsonMember and JsonString pick members out of one
 * object. FitsPattern matches paths and error lines that hold digits of the clock, and Oid makes
 * ids that ToJson recognises.
 */
#include "GuestFixtures.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <utility>

const char kGuestHeader[] =
    "\"Timestamp\",\"Mailbox\",\"Room\",\"Tenant\",\"Activity\",\"Method\",\"Result\","
    "\"Detail\",\"Who\",\"To From\",\"Line\",";

Activity::Activity(std::string id, std::string timestamp, std::string mailbox, int activity,
                   int method, int result)
    : id(std::move(id)),
      timestamp(std::move(timestamp)),
      mailbox(std::move(mailbox)),
      activity(activity),
      method(method),
      result(result) {}

std::string Activity::ToJson() const {
    std::ostringstream json;
    // Only an id of exactly 24 lowercase hex digits becomes an ObjectId. Oid(2, 1) qualifies,
    // while "65F2…" or a 23-digit id stays a plain string.
    bool objectId = id.size() == 24;
    for (char c : id) {
        objectId = objectId && std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c);
    }
    // "uniqueid" is "u-" followed by the raw id, and "number" is always an empty string.
    json << "{\"_id\": " << (objectId ? "{\"$oid\": " + Json(id) + "}" : Json(id))
         << ", \"timestamp\": " << Json(timestamp) << ", \"mailbox\": " << Json(mailbox)
         << ", \"activity\": " << activity << ", \"method\": " << method
         << ", \"result\": " << result << ", \"detail\": " << Json(detail)
         << ", \"username\": " << Json(username) << ", \"msgtofrom\": " << Json(msgtofrom)
         << ", \"line\": " << line << ", \"number\": \"\", \"uniqueid\": \"u-" << id << "\"";
    // extra is pasted as is, so it must already be comma-separated members.
    if (!extra.empty()) {
        json << ", " << extra;
    }
    json << "}";
    return json.str();
}

void GuestReportTest::SetUp() {
    Server().Reset();
    TESTSUPPORT::SeedTestHotel(Server());
    dir_.MakeDir("tmp");
    dir_.MakeDir("root");
}

void GuestReportTest::Seed(const std::vector<Activity>& activities) {
    std::string json = "[";
    for (const Activity& activity : activities) {
        // A comma goes before every object but the first, because json holds only "[" until then;
        // an empty list seeds "[]".
        json += (json.size() > 1 ? ", " : "") + activity.ToJson();
    }
    Server().Seed("reportmbactivity", json + "]");
}

TESTSUPPORT::ProgramResult GuestReportTest::RunStaytally(
    const std::vector<std::string>& args, const std::string& shellPrefix, int stopSignal,
    std::function<bool()> stopWhen, std::function<void(int pid)> started) const {
    TESTSUPPORT::ProgramOptions options;
    options.stopSignal = stopSignal;
    options.stopWhen = std::move(stopWhen);
    options.started = std::move(started);
    options.environment["TMPDIR"] = TempFolder();
    options.environment["QUORIX_ROOT"] = dir_.Path() + "/root";
    options.environment["QUORIX_REGISTRY"] = dir_.File("registry.reg");
    if (shellPrefix.empty()) {
        return TESTSUPPORT::RunProgram(QX_STAYTALLY_PATH, args, options);
    }
    // sh runs the prefix, then "$0" (the program path) with "$@" (args). exec replaces the shell,
    // so the pid and the stop signal reach the program itself. A failing prefix never starts it.
    std::vector<std::string> shellArgs = {"-c", shellPrefix + " && exec \"$0\" \"$@\"",
                                          QX_STAYTALLY_PATH};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return TESTSUPPORT::RunProgram("/bin/sh", shellArgs, options);
}

std::vector<std::string> GuestReportTest::MailTasks() {
    // The top-level objects of the array.
    const std::string all = Server().Documents("taskspostwick");
    std::vector<std::string> tasks;
    int depth = 0;
    bool inString = false;
    std::size_t begin = 0;
    // Braces inside strings are not counted; a backslash skips the next character. For [{"a":
    // {"b": 1}}, {"c": "}"}] this yields two objects.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const char c = all[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' && depth++ == 0) {
            begin = i;
        } else if (c == '}' && --depth == 0) {
            tasks.push_back(all.substr(begin, i + 1 - begin));
        }
    }
    return tasks;
}

bool FitsPattern(const std::string& text, const std::string& pattern) {
    if (pattern.empty()) {
        return text.empty();
    }
    if (pattern[0] == '*') {
        // "*" tries every split, from matching nothing up to the whole rest of text.
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (FitsPattern(text.substr(skip), pattern.substr(1))) {
                return true;
            }
        }
        return false;
    }
    if (text.empty()) {
        return false;
    }
    const bool fits = pattern[0] == '#' ? std::isdigit(static_cast<unsigned char>(text[0])) != 0
                                        : pattern[0] == text[0];
    return fits && FitsPattern(text.substr(1), pattern.substr(1));
}

std::string JsonMember(const std::string& object, const std::string& name) {
    // Finds the first spot where the name, quoted and followed by ": ", appears, even inside a
    // nested object or a string.
    const std::string key = "\"" + name + "\": ";
    const std::size_t at = object.find(key);
    if (at == std::string::npos) {
        return std::string();
    }
    const std::size_t begin = at + key.size();
    std::size_t end = begin;
    // A string value is returned with both quotes. Escaped characters are stepped over, so \" does
    // not end it.
    if (end < object.size() && object[end] == '"') {
        for (++end; end < object.size() && object[end] != '"'; ++end) {
            if (object[end] == '\\') {
                ++end;
            }
        }
        return object.substr(begin, end + 1 - begin);
    }
    // Otherwise the value runs to the next ',' or '}'; for "line": 1} that gives "1".
    while (end < object.size() && object[end] != ',' && object[end] != '}') {
        ++end;
    }
    return object.substr(begin, end - begin);
}
std::string JsonString(const std::string& object, const std::string& name) {
    const std::string raw = JsonMember(object, name);
    if (raw.size() < 2 || raw.front() != '"') {
        return std::string();
    }
    std::string text;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        // i + 2 < size keeps the closing quote from being taken as the escaped character. \n, \r
        // and \t become control characters, and any other escape gives the character after the
        // backslash.
        if (raw[i] == '\\' && i + 2 < raw.size()) {
            const char escaped = raw[++i];
            text += escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
            text += raw[i];
        }
    }
    return text;
}

std::string Oid(int series, int n) {
    char text[25];
    // 3 + 1 + 20 = 24 lowercase hex digits plus the NUL in 25 bytes, only while series stays
    // within 0 to 15. Oid(2, 1) is "65f2" followed by 19 zeros and a 1.
    std::snprintf(text, sizeof text, "65f%01x%020x", series, n);
    return text;
}
