// The document reader's protocol with the record's hooks, on documents
// built in memory.

#include <string>
#include <utility>
#include <vector>

#include <Poco/Exception.h>
#include <Poco/MongoDB/Array.h>
#include <Poco/MongoDB/Document.h>
#include <Poco/MongoDB/ObjectId.h>
#include <gtest/gtest.h>

#include "ProbeRecord.h"
#include "dbaccess/DocumentField.h"

namespace {

using Poco::MongoDB::Array;
using Poco::MongoDB::Document;
using Calls = std::vector<std::pair<std::string, std::string>>;

// Names in the fields' iteration order; the expected lists show this is sorted by name.
std::vector<std::string> Names(const DBACCESS::DocumentFields& fields) {
    std::vector<std::string> names;
    for (const auto& entry : fields) names.push_back(entry.first);
    return names;
}

// Keys the elements "0", "1", … as a stored BSON array is keyed.
Array::Ptr Strings(std::initializer_list<const char*> texts) {
    Array::Ptr array = new Array;
    int i = 0;
    for (const char* text : texts) array->add(std::to_string(i++), std::string(text));
    return array;
}

// {"x": "1", "sub": {"x": "2", "y": "3"}, "tags": ["a", "b"]}
Document::Ptr Sample() {
    Document::Ptr document = new Document;
    document->add("x", std::string("1"));
    document->addNewDocument("sub").add("x", std::string("2")).add("y", std::string("3"));
    document->add("tags", Strings({"a", "b"}));
    return document;
}

// The taken sets make ProbeRecord's hooks claim names. OnArray and OnDocument are called first and
// always. When one returns false, the whole element is taken: its contents reach no SetField and
// nothing of it is kept. A sub-document's scalars are kept as parent.name, and an array reaches
// SetField as its JSON text.
TEST(ReaderHooksTest, HooksDecideWhatIsKept) {
    struct Case {
        const char* name;
        std::set<std::string> fields, arrays, documents;
        Calls calls;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        // Sub-document elements reach SetField under their plain names.
        {"nothing taken",
         {},
         {},
         {},
         {{"x", "1"}, {"x", "2"}, {"y", "3"}, {"tags", R"(["a","b"])"}},
         {"sub.x", "sub.y", "tags", "x"}},
        {"a name taken wherever it occurs",
         {"x"},
         {},
         {},
         {{"x", "1"}, {"x", "2"}, {"y", "3"}, {"tags", R"(["a","b"])"}},
         {"sub.y", "tags"}},
        {"array taken",
         {},
         {"tags"},
         {},
         {{"x", "1"}, {"x", "2"}, {"y", "3"}},
         {"sub.x", "sub.y", "x"}},
        {"sub-document taken",
         {},
         {},
         {"sub"},
         {{"x", "1"}, {"tags", R"(["a","b"])"}},
         {"tags", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRecord record;
        record.takenFields = c.fields;
        record.takenArrays = c.arrays;
        record.takenDocuments = c.documents;
        // A fresh record per case, so the call lists start empty.
        record.ParseDocuments({Sample()});
        EXPECT_EQ(record.fieldCalls, c.calls);
        EXPECT_EQ(Names(record.UndeclaredFields()), c.kept);
        EXPECT_EQ(record.arrayCalls, std::vector<std::string>{"tags"});
        EXPECT_EQ(record.documentCalls, std::vector<std::string>{"sub"});
    }
}

// An element in unread makes ReadsElement false. It is skipped before any hook is called, so it
// appears in none of the call lists and is not kept.
TEST(ReaderHooksTest, ElementsARecordDoesNotReadReachNoHookAndAreNotKept) {
    struct Case {
        const char* name;
        std::set<std::string> unread;
        Calls calls;
        std::vector<std::string> arrays, documents, kept;
    };
    const Case cases[] = {
        // Only the record's own elements are asked about: the sub-document's
        // "x" is read where the outer one is not.
        {"a scalar",
         {"x"},
         {{"x", "2"}, {"y", "3"}, {"tags", R"(["a","b"])"}},
         {"tags"},
         {"sub"},
         {"sub.x", "sub.y", "tags"}},
        {"a sub-document",
         {"sub"},
         {{"x", "1"}, {"tags", R"(["a","b"])"}},
         {"tags"},
         {},
         {"tags", "x"}},
        {"an array",
         {"tags"},
         {{"x", "1"}, {"x", "2"}, {"y", "3"}},
         {},
         {"sub"},
         {"sub.x", "sub.y", "x"}},
        {"all", {"x", "sub", "tags"}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRecord record;
        record.unread = c.unread;
        record.ParseDocuments({Sample()});
        EXPECT_EQ(record.fieldCalls, c.calls);
        EXPECT_EQ(record.arrayCalls, c.arrays);
        EXPECT_EQ(record.documentCalls, c.documents);
        EXPECT_EQ(Names(record.UndeclaredFields()), c.kept);
    }

    // An "_id" passed over gives the record no id.
    Document::Ptr document = Sample();
    document->add("_id", std::string("one"));
    ProbeRecord record;
    record.unread = {"_id"};
    record.ParseDocuments({document});
    EXPECT_FALSE(record.HasId());
    record.unread.clear();
    // Parsing the same document again, once _id is readable, sets the id from its string; the
    // earlier skip leaves nothing behind.
    record.ParseDocuments({document});
    EXPECT_EQ(record.IdText(), "one");
}

// A kept name joins an element only to its immediate parent, so c under b under a becomes b.c, not
// a.b.c. LoadDocument treats the given sub-document as top level, so its d is kept without a
// prefix.
TEST(ReaderHooksTest, KeptNamesCarryOnlyTheImmediateParent) {
    // {"a": {"b": {"c": "deep"}, "d": "near"}}
    Document::Ptr document = new Document;
    Document& a = document->addNewDocument("a");
    a.addNewDocument("b").add("c", std::string("deep"));
    a.add("d", std::string("near"));

    ProbeRecord search;
    const auto results = search.ParseSearchResults({document});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Names(results[0]), (std::vector<std::string>{"a.d", "b.c"}));

    ProbeRecord loaded;
    loaded.LoadDocument(document->get<Document::Ptr>("a"));
    EXPECT_EQ(Names(loaded.UndeclaredFields()), (std::vector<std::string>{"b.c", "d"}));

    // With a prefix the kept names are returned as well as kept.
    ProbeRecord prefixed;
    const DBACCESS::DocumentFields returned =
        prefixed.ParseSubDocument(document->get<Document::Ptr>("a"), "room");
    // The prefix goes on the direct elements only (room.d); a deeper element still carries just
    // its immediate parent (b.c).
    EXPECT_EQ(Names(returned), (std::vector<std::string>{"b.c", "room.d"}));
    EXPECT_EQ(Names(prefixed.UndeclaredFields()), Names(returned));
}

// ParseDocuments runs the hooks over each document in turn. _id reaches SetField too, and also
// sets the record's id, so the id ends as the last document's.
TEST(ReaderHooksTest, SeveralDocumentsLoadIntoOneRecord) {
    Document::Ptr first = new Document, second = new Document;
    first->add("x", std::string("1")).add("_id", std::string("one"));
    second->add("x", std::string("2")).add("_id", std::string("two"));
    ProbeRecord record;
    record.ParseDocuments({first, second});
    // Declared fields would end with the last values, kept ones with the first.
    EXPECT_EQ(record.fieldCalls, (Calls{{"x", "1"}, {"_id", "one"}, {"x", "2"}, {"_id", "two"}}));
    EXPECT_EQ(record.UndeclaredFields().at("x").value.Get(), "1");
    EXPECT_EQ(record.IdText(), "two");

    // An empty list calls no hook and sets no id.
    ProbeRecord untouched;
    untouched.ParseDocuments({});
    EXPECT_TRUE(untouched.fieldCalls.empty());
    EXPECT_FALSE(untouched.HasId());
}

// Within one document, only the first element of each name is read. The second x, tags and sub
// reach no hook. In search results, the first array's single element is kept as tags.0, and the
// repeated array adds no tags.1.
TEST(ReaderHooksTest, DuplicateNamesAreReadOnceWithTheirFirstElement) {
    Document::Ptr document = new Document;
    document->add("x", std::string("first")).add("x", std::string("second"));
    document->add("tags", Strings({"a"})).add("tags", Strings({"b"}));
    document->addNewDocument("sub").add("y", std::string("1"));
    document->addNewDocument("sub").add("y", std::string("2"));

    ProbeRecord record;
    record.ParseDocuments({document});
    EXPECT_EQ(record.fieldCalls, (Calls{{"x", "first"}, {"tags", R"(["a"])"}, {"y", "1"}}));
    EXPECT_EQ(record.arrayCalls, std::vector<std::string>{"tags"});
    EXPECT_EQ(record.documentCalls, std::vector<std::string>{"sub"});

    ProbeRecord search;
    const auto results = search.ParseSearchResults({document});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].at("x").value.Get(), "first");
    EXPECT_EQ(results[0].at("tags.0").value.Get(), "a");
    EXPECT_EQ(results[0].count("tags.1"), 0u);
    EXPECT_EQ(results[0].at("sub.y").value.Get(), "1");
}

TEST(ReaderHooksTest, ANameRepeatedAfterOtherElementsIsReadOnce) {
    // {x: "first", y: "1", x: "second"}: the repeat is not the next element.
    Document::Ptr document = new Document;
    document->add("x", std::string("first")).add("y", std::string("1"));
    document->add("x", std::string("second"));

    ProbeRecord record;
    record.ParseDocuments({document});
    EXPECT_EQ(record.fieldCalls, (Calls{{"x", "first"}, {"y", "1"}}));
    EXPECT_EQ(record.UndeclaredFields().at("x").value.Get(), "first");

    ProbeRecord search;
    const auto results = search.ParseSearchResults({document});
    ASSERT_EQ(results.size(), 1u);
    // ParseSearchResults calls SetField exactly as ParseDocuments does, the skipped repeat
    // included.
    EXPECT_EQ(search.fieldCalls, (Calls{{"x", "first"}, {"y", "1"}}));
    EXPECT_EQ(results[0].at("x").value.Get(), "first");
}

// In search results, an array is expanded by index. The integer and the nested array are dropped,
// and the string is kept as mixed.1. The sub-document's elements are kept under mixed.3, where its
// own array stays a single entry.
TEST(ReaderHooksTest, ArraysInSearchResultsKeepOnlyStringsAndSubDocuments) {
    Array::Ptr mixed = new Array;
    mixed->add("0", 5);
    mixed->add("1", std::string("s"));
    mixed->add("2", Strings({"nested"}));
    Document::Ptr inner = new Document;
    inner->add("definition", std::string("201"));
    inner->add("ids", Strings({"p", "q"}));
    mixed->add("3", inner);
    // A key that is not the element's index is not looked at.
    mixed->add("x", std::string("stray"));
    Document::Ptr document = new Document;
    document->add("mixed", mixed);

    ProbeRecord search;
    const auto results = search.ParseSearchResults({document});
    ASSERT_EQ(results.size(), 1u);
    // A sub-document of an array keeps its arrays as text, as any
    // sub-document does.
    EXPECT_EQ(Names(results[0]),
              (std::vector<std::string>{"mixed.1", "mixed.3.definition", "mixed.3.ids"}));
    // Per BSON, 4 is an array and 2 a string: a kept entry records the element's type even when
    // its value is text.
    EXPECT_EQ(results[0].at("mixed.3.ids").type, 4);
    EXPECT_EQ(results[0].at("mixed.1").type, 2);
}

// A null Document::Ptr is not passed over; both parsers let Poco's NullPointerException out.
TEST(ReaderHooksTest, NullDocumentRaisesTheLibrarysException) {
    ProbeRecord record;
    EXPECT_THROW(record.ParseDocuments({Document::Ptr()}), Poco::NullPointerException);
    EXPECT_THROW(record.ParseSearchResults({Document::Ptr()}), Poco::NullPointerException);
}

}  // namespace
