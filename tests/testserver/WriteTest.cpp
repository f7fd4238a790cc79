/*
 * Tests writes against the test server through Poco MongoDB. Each test sends insert, update or
 * delete messages over the one connection the fixture opens, then reads the outcome with
 * getLastError on that same connection. It then compares the server's stored documents, rendered
 * as extended JSON text, with an exact expected string. Tests that loop over cases reset and
 * reseed the server for each case, so no case sees another's writes.
 */
#include <Poco/MongoDB/DeleteRequest.h>
#include <Poco/MongoDB/InsertRequest.h>
#include <Poco/MongoDB/ObjectId.h>
#include <Poco/MongoDB/UpdateRequest.h>

#include "ServerFixture.h"

using Poco::MongoDB::Document;
using Poco::MongoDB::InsertRequest;
using Poco::MongoDB::ObjectId;
using Poco::MongoDB::UpdateRequest;

namespace {

const char* const kTaskId = "5f1a2b3c4d5e6f7081920a1b";

// The request helpers use the sendRequest overload that takes no response, so a write reports
// nothing by itself; its result is only seen through LastError or getLastError afterwards.
class WriteTest : public ServerFixture {
protected:
    // The base SetUp runs first so the server is ready before Connect opens the connection the
    // tests share.
    void SetUp() override {
        ServerFixture::SetUp();
        connection_ = Connect();
    }

    // Returns the whole getLastError reply, not just its err text. A null reply throws, so the
    // test fails instead of dereferencing an empty pointer.
    Document::Ptr LastError() {
        Document::Ptr error = database_.getLastErrorDoc(*connection_);
        if (error.isNull()) throw std::runtime_error("no getLastError reply");
        return error;
    }

    void Insert(InsertRequest& request) { connection_->sendRequest(request); }

    void Update(UpdateRequest& request) { connection_->sendRequest(request); }

    Poco::MongoDB::Connection::Ptr connection_;
    // Full collection names built by hand, such as "kelden.t", must use this same database name so
    // getLastError and the writes agree.
    Poco::MongoDB::Database database_{"kelden"};
};

// The first document gets its _id added last, yet the expected text shows _id first, so the stored
// order is checked rather than the order of the add calls.
TEST_F(WriteTest, InsertStoresDocumentWithIdFirst) {
    Poco::SharedPtr<InsertRequest> insert = database_.createInsertRequest("taskspostwick");
    insert->addNewDocument()
        .add("subject", std::string("Report"))
        .add("type", 2)
        .add("_id", ObjectId::Ptr(new ObjectId(kTaskId)));
    insert->addNewDocument().add("subject", std::string("No id"));
    Insert(*insert);
    // On success getLastError gives an empty string, while the full reply has a null err and ok
    // 1.0.
    EXPECT_EQ(database_.getLastError(*connection_), "");
    Document::Ptr error = LastError();
    EXPECT_TRUE(error->isType<Poco::MongoDB::NullValue>("err"));
    EXPECT_EQ(error->get<double>("ok"), 1.0);

    std::string stored = Server().Documents("taskspostwick");
    // The prefix stops right after the second document's "_id" key, because that generated value
    // differs on every run.
    const std::string first =
        R"([{"_id": {"$oid": "5f1a2b3c4d5e6f7081920a1b"}, "subject": "Report", "type": 2}, {"_id": )";
    EXPECT_EQ(stored.substr(0, first.size()), first);
    // The server made an ObjectId for the document that had none, in first place.
    EXPECT_NE(stored.find(R"({"_id": {"$oid": ")", 80), std::string::npos);
    EXPECT_NE(stored.find(R"("}, "subject": "No id"})"), std::string::npos);
}

// The seeded document already holds kTaskId, so inserting it again must fail with a duplicate key.
TEST_F(WriteTest, DuplicateIdReportsMongodErrorThroughGetLastError) {
    Server().Seed("taskspostwick", std::string(R"([{"_id": {"$oid": ")") + kTaskId + R"("}}])");
    Poco::SharedPtr<InsertRequest> insert = database_.createInsertRequest("taskspostwick");
    insert->addNewDocument().add("_id", ObjectId::Ptr(new ObjectId(kTaskId))).add("x", 1);
    Insert(*insert);

    // The getLastError command itself succeeds (ok 1.0) while its reply carries the failed write's
    // text, code 11000 and n 0.
    Document::Ptr error = LastError();
    EXPECT_EQ(error->get<std::string>("err"),
              std::string("E11000 duplicate key error collection: kelden.taskspostwick index: _id_ "
                          "dup key: { _id: ObjectId('") +
                  kTaskId + "') }");
    EXPECT_EQ(error->get<Poco::Int32>("code"), 11000);
    EXPECT_EQ(error->get<Poco::Int32>("n"), 0);
    EXPECT_EQ(error->get<double>("ok"), 1.0);
    // A failed insert leaves the collection exactly as seeded.
    EXPECT_EQ(Server().Documents("taskspostwick"),
              std::string(R"([{"_id": {"$oid": ")") + kTaskId + R"("}}])");

    // The error belongs to the last write of that connection only.
    EXPECT_EQ(database_.getLastError(*Connect()), "");
    // A later successful write on the same connection replaces the earlier error, so getLastError
    // is empty again.
    Poco::SharedPtr<InsertRequest> fine = database_.createInsertRequest("taskspostwick");
    fine->addNewDocument().add("x", 2);
    Insert(*fine);
    EXPECT_EQ(database_.getLastError(*connection_), "");
}

// The seed holds _id 2, so the batch 1, 2, 3 fails at its second document. Without the flag, 3 is
// never stored; with it, 3 is stored after the failure. Both runs report code 11000.
TEST_F(WriteTest, ContinueOnErrorDecidesWhetherABatchGoesOnAfterAFailure) {
    for (bool continueOnError : {false, true}) {
        SCOPED_TRACE(continueOnError ? "continue on error" : "stop at error");
        Server().Reset();
        Server().Seed("t", R"([{"_id": 2}])");
        InsertRequest insert("kelden.t", continueOnError ? InsertRequest::INSERT_CONTINUE_ON_ERROR
                                                         : InsertRequest::INSERT_DEFAULT);
        for (int id : {1, 2, 3}) insert.addNewDocument().add("_id", id);
        Insert(insert);
        EXPECT_EQ(LastError()->get<Poco::Int32>("code"), 11000);
        // Stored order is the seed first, then the inserts in batch order.
        EXPECT_EQ(Server().Documents("t"), continueOnError
                                               ? R"([{"_id": 2}, {"_id": 1}, {"_id": 3}])"
                                               : R"([{"_id": 2}, {"_id": 1}])");
    }
}

// The selector names an ObjectId that is absent at first, so the first upsert inserts and the
// second finds that same document.
TEST_F(WriteTest, UpsertInsertsOnceThenUpdatesInPlace) {
    Server().Seed("taskspostwick", R"([{"_id": 1, "first": true}])");
    // Each call builds a fresh request, so the two writes differ only in the subject.
    auto upsert = [&](const std::string& subject) {
        UpdateRequest request("kelden.taskspostwick", UpdateRequest::UPDATE_UPSERT);
        request.selector().add("_id", ObjectId::Ptr(new ObjectId(kTaskId)));
        request.update().addNewDocument("$set").add("subject", subject).add("type", 2);
        Update(request);
    };
    upsert("one");
    Document::Ptr inserted = LastError();
    EXPECT_FALSE(inserted->get<bool>("updatedExisting"));
    EXPECT_EQ(inserted->get<Poco::Int32>("n"), 1);
    // The reply's upserted field carries the _id taken from the selector, since the $set update
    // has none.
    EXPECT_EQ(inserted->get<ObjectId::Ptr>("upserted")->toString(), kTaskId);

    upsert("two");
    Document::Ptr updated = LastError();
    EXPECT_TRUE(updated->get<bool>("updatedExisting"));
    EXPECT_EQ(updated->get<Poco::Int32>("n"), 1);
    // An update of an existing document carries no upserted field at all.
    EXPECT_FALSE(updated->exists("upserted"));
    // The untouched seed document stays first, and the upserted document holds the selector's _id
    // plus the $set fields.
    EXPECT_EQ(Server().Documents("taskspostwick"),
              std::string(R"([{"_id": 1, "first": true}, {"_id": {"$oid": ")") + kTaskId +
                  R"("}, "subject": "two", "type": 2}])");
}

// Each case starts from the same three documents. Its expected text shows the untouched long and
// double values in canonical form, as the server renders them.
TEST_F(WriteTest, UpdateMatchesOneOrManyAndReplaces) {
    const char* seed = R"([{"_id": 1, "room": "101", "hits": 1},
                         {"_id": 2, "room": "101", "hits": {"$numberLong": "5"}},
                         {"_id": 3, "room": "102", "hits": 1.5}])";
    // fill builds the selector and update, n is the expected count in the reply, and documents is
    // the full expected collection text.
    struct Case {
        const char* name;
        UpdateRequest::Flags flags;
        void (*fill)(UpdateRequest&);
        int n;
        const char* documents;
    };
    const Case cases[] = {
        {"first match only", UpdateRequest::UPDATE_DEFAULT,
         [](UpdateRequest& r) {
             r.selector().add("room", std::string("101"));
             r.update().addNewDocument("$set").add("hits", 2);
         },
         1,
         R"([{"_id": 1, "room": "101", "hits": 2}, {"_id": 2, "room": "101", "hits": {"$numberLong": "5"}}, {"_id": 3, "room": "102", "hits": {"$numberDouble": "1.5"}}])"},
        {"multi", UpdateRequest::UPDATE_MULTIUPDATE,
         [](UpdateRequest& r) { r.update().addNewDocument("$set").add("seen", true); }, 3,
         R"([{"_id": 1, "room": "101", "hits": 1, "seen": true}, {"_id": 2, "room": "101", "hits": {"$numberLong": "5"}, "seen": true}, {"_id": 3, "room": "102", "hits": {"$numberDouble": "1.5"}, "seen": true}])"},
        {"replacement keeps _id", UpdateRequest::UPDATE_DEFAULT,
         [](UpdateRequest& r) {
             // A plain update document without operators replaces the match: its hits field is
             // gone but its _id stays.
             r.selector().add("_id", 3);
             r.update().add("room", std::string("201"));
         },
         1,
         R"([{"_id": 1, "room": "101", "hits": 1}, {"_id": 2, "room": "101", "hits": {"$numberLong": "5"}}, {"_id": 3, "room": "201"}])"},
        {"set and unset nested", UpdateRequest::UPDATE_DEFAULT,
         [](UpdateRequest& r) {
             r.selector().add("_id", 1);
             // A dotted path in $set creates the sub-document guest; $unset removes hits whatever
             // value it is given.
             r.update().addNewDocument("$set").add("guest.name", std::string("Ann"));
             r.update().addNewDocument("$unset").add("hits", std::string(""));
         },
         1,
         R"([{"_id": 1, "room": "101", "guest": {"name": "Ann"}}, {"_id": 2, "room": "101", "hits": {"$numberLong": "5"}}, {"_id": 3, "room": "102", "hits": {"$numberDouble": "1.5"}}])"},
        {"no match, no upsert", UpdateRequest::UPDATE_DEFAULT,
         [](UpdateRequest& r) {
             // No room 999 exists and upsert is off, so n is 0, err stays null and nothing
             // changes.
             r.selector().add("room", std::string("999"));
             r.update().addNewDocument("$set").add("x", 1);
         },
         0,
         R"([{"_id": 1, "room": "101", "hits": 1}, {"_id": 2, "room": "101", "hits": {"$numberLong": "5"}}, {"_id": 3, "room": "102", "hits": {"$numberDouble": "1.5"}}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the seed, so the collection is rebuilt before the next case.
        Server().Reset();
        Server().Seed("rooms", seed);
        UpdateRequest request("kelden.rooms", c.flags);
        c.fill(request);
        Update(request);
        Document::Ptr error = LastError();
        EXPECT_TRUE(error->isType<Poco::MongoDB::NullValue>("err"));
        EXPECT_EQ(error->get<Poco::Int32>("n"), c.n);
        EXPECT_EQ(Server().Documents("rooms"), c.documents);
    }
}

// Each malformed or forbidden update must report its code and exact err text and leave the
// document untouched.
TEST_F(WriteTest, RefusedUpdateReportsErrorAndChangesNothing) {
    const char* seed = R"([{"_id": 1, "room": "101"}])";
    struct Case {
        const char* name;
        void (*fill)(Document&);
        int code;
        const char* err;
    };
    const Case cases[] = {
        {"unknown operator", [](Document& u) { u.addNewDocument("$frob").add("a", 1); }, 9,
         "Unknown modifier: $frob. Expected a valid update modifier"},
        {"operator beside a field",
         [](Document& u) {
             u.addNewDocument("$set").add("a", 1);
             u.add("room", std::string("201"));
         },
         9, "Unknown modifier: room. Expected a valid update modifier"},
        {"operator on no document", [](Document& u) { u.add("$set", 5); }, 9,
         "Modifiers operate on fields but we found another type instead: {$set: 5}"},
        {"change _id", [](Document& u) { u.addNewDocument("$set").add("_id", 7); }, 66,
         "Performing an update on the path '_id' would modify the immutable field '_id'"},
    };
    // The seed is written once, outside the loop, because no case may change it; the check at the
    // end of every case relies on this.
    Server().Seed("rooms", seed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No flags, so only the single _id 1 document is targeted.
        UpdateRequest request("kelden.rooms");
        request.selector().add("_id", 1);
        c.fill(request.update());
        Update(request);
        Document::Ptr error = LastError();
        EXPECT_EQ(error->get<Poco::Int32>("code"), c.code);
        EXPECT_EQ(error->get<std::string>("err"), c.err);
        EXPECT_EQ(Server().Documents("rooms"), seed);
    }
}

TEST_F(WriteTest, DeleteRemovesOneOrAllMatches) {
    // With justOne, only the first document matching k 1 (_id 1) goes; otherwise both _id 1 and
    // _id 3 go, and n reports 1 or 2.
    for (bool justOne : {true, false}) {
        SCOPED_TRACE(justOne ? "single remove" : "all matches");
        Server().Reset();
        Server().Seed("t", R"([{"_id": 1, "k": 1}, {"_id": 2, "k": 2}, {"_id": 3, "k": 1}])");
        Poco::MongoDB::DeleteRequest request("kelden.t", justOne);
        request.selector().add("k", 1);
        connection_->sendRequest(request);
        EXPECT_EQ(LastError()->get<Poco::Int32>("n"), justOne ? 1 : 2);
        EXPECT_EQ(Server().Documents("t"), justOne ? R"([{"_id": 2, "k": 2}, {"_id": 3, "k": 1}])"
                                                   : R"([{"_id": 2, "k": 2}])");
    }
}

}  // namespace
