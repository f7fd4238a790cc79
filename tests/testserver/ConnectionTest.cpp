/*
 * Tests of the test database server itself, seen through the Poco MongoDB driver: connection
 * counting, many clients at once, a stopped or stuck listener, refusal of the legacy protocol,
 * one-shot query faults, slow and cut replies, and the speed of "_id" lookups. The tests use the
 * fixture's Server() and Connect(). A fault is armed on the server before the driver sends the
 * request it is meant for. Several faults hit only connections made after they were armed, so the
 * order of arming and connecting in each test matters.
 */
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include <Poco/MongoDB/InsertRequest.h>
#include <Poco/MongoDB/ObjectId.h>
#include <Poco/Net/NetException.h>

#include "ServerFixture.h"

using Poco::MongoDB::Connection;
using Poco::MongoDB::QueryRequest;
using Poco::MongoDB::ResponseMessage;

namespace {

using ConnectionTest = ServerFixture;

// The next reply on "mailbox" held for a minute: trickled, or delayed whole.
void HoldNextMailboxReply(bool trickle) {
    // A minute is far beyond the 300 ms receive timeouts the callers set, so the client always
    // gives up first.
    TESTSUPPORT::TestServer& server = TESTSUPPORT::TestServer::Get();
    if (trickle) {
        server.TrickleNextReply("mailbox", 60.0);
    } else {
        server.DelayNextReply("mailbox", 60.0);
    }
}

// Sends one query and counts only the documents of its first reply, not the whole collection: with
// the driver's default batch, 300 stored documents count 100, and a query refused with an error
// document counts 1.
std::size_t CountAll(Connection& connection, const std::string& ns) {
    QueryRequest request(ns);
    ResponseMessage response;
    connection.sendRequest(request, response);
    return response.documents().size();
}

TEST_F(ConnectionTest, CountsOpenAndAcceptedConnections) {
    // Starting from zero keeps connections left by an earlier test in this binary out of the
    // counts.
    ASSERT_TRUE(Server().WaitForOpenConnections(0));
    std::vector<Connection::Ptr> connections;
    for (int i = 0; i < 3; ++i) connections.push_back(Connect());
    EXPECT_TRUE(Server().WaitForOpenConnections(3));
    EXPECT_TRUE(Server().WaitForAcceptedConnections(3));

    // Dropping the last pointer to one connection closes it, so open goes from 3 to 2 while
    // accepted stays 3.
    connections.pop_back();
    EXPECT_TRUE(Server().WaitForOpenConnections(2));
    EXPECT_EQ(Server().AcceptedConnections(), 3);

    // Reset starts the accepted count again; open connections stay counted.
    Server().Reset();
    EXPECT_EQ(Server().AcceptedConnections(), 0);
    EXPECT_EQ(Server().OpenConnections(), 2);
    connections.push_back(Connect());
    EXPECT_TRUE(Server().WaitForAcceptedConnections(1));
    EXPECT_TRUE(Server().WaitForOpenConnections(3));
    // A wait that cannot be met gives up and reports the count it saw.
    EXPECT_FALSE(Server().WaitForOpenConnections(7, 50));
}

TEST_F(ConnectionTest, ServesManyConnectionsAtOnce) {
    SeedNumbered("mailbox", 250);
    const int clients = 120;
    std::vector<Connection::Ptr> connections;
    // All 120 connections are open on the server before any thread starts, so every walk runs
    // while all of them are open.
    for (int i = 0; i < clients; ++i) connections.push_back(Connect());
    ASSERT_TRUE(Server().WaitForOpenConnections(clients));

    // Every client walks the whole collection at the same time as the others.
    std::vector<std::size_t> seen(clients, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // Each thread uses only its own connection and its own slot of seen; the vectors
        // themselves are not resized while the threads run.
        threads.emplace_back([&, i] {
            // An exception escaping a std::thread would call std::terminate; caught here, a failed
            // walk shows up instead as a short count in seen.
            try {
                Poco::MongoDB::Cursor cursor("kelden", "mailbox");
                // Batches of 7 turn 250 documents into 36 replies, 35 of 7 and a last one of 5, so
                // each client sends one query and 35 get-mores.
                cursor.query().setNumberToReturn(7);
                for (;;) {
                    ResponseMessage& response =
                        cursor.next(*connections[static_cast<std::size_t>(i)]);
                    seen[static_cast<std::size_t>(i)] += response.documents().size();
                    // A cursor id of 0 marks the last batch.
                    if (response.cursorID() == 0) break;
                }
            } catch (const Poco::Exception&) {
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(seen, std::vector<std::size_t>(clients, 250u));
    // One accept per connection: the walks opened no connection of their own.
    EXPECT_EQ(Server().AcceptedConnections(), clients);
    connections.clear();
    EXPECT_TRUE(Server().WaitForOpenConnections(0));
}

TEST_F(ConnectionTest, StoppedServerRefusesNewConnectionsOnly) {
    Server().Seed("mailbox", R"([{"_id": 1}])");
    Connection::Ptr early = Connect();
    Server().StopListening();
    // With the listening socket closed, a connect is refused at once, while the connection made
    // before still answers.
    EXPECT_THROW(Connect(), Poco::Net::ConnectionRefusedException);
    EXPECT_EQ(CountAll(*early, "kelden.mailbox"), 1u);

    Server().StartListening();
    EXPECT_EQ(CountAll(*Connect(), "kelden.mailbox"), 1u);

    Server().StopListening();
    Server().Reset();  // a reset listens again
    EXPECT_NO_THROW(Connect());
}

TEST_F(ConnectionTest, StuckServerNeitherAcceptsNorRefuses) {
    Server().Seed("mailbox", R"([{"_id": 1}])");
    Connection::Ptr early = Connect();
    Server().StopAccepting();
    // A raw socket is used so that the connect can carry its own 500 ms timeout.
    Poco::Net::StreamSocket waiting;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(waiting.connect(Poco::Net::SocketAddress(TESTSUPPORT::TestServer::kHost,
                                                          TESTSUPPORT::TestServer::kPort),
                                 Poco::Timespan(0, 500000)),
                 Poco::TimeoutException);
    // At least 450 ms shows the connect waited out its timeout instead of being refused; 50 ms of
    // slack stays below the 500 ms timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_EQ(CountAll(*early, "kelden.mailbox"), 1u);
    // StartListening ends the stuck state, so a new connection is accepted again.
    Server().StartListening();
    EXPECT_EQ(CountAll(*Connect(), "kelden.mailbox"), 1u);
}

TEST_F(ConnectionTest, NewerServerRefusesTheLegacyProtocolButTheHandshake) {
    Server().Seed("mailbox", R"([{"_id": 1}])");
    Server().RefuseLegacyOpcodes();
    Connection::Ptr connection = Connect();
    QueryRequest find("kelden.mailbox");
    EXPECT_EQ(ReplyFlags(find) & 2, 2);  // QueryFailure
    ResponseMessage refused;
    connection->sendRequest(find, refused);
    ASSERT_EQ(refused.documents().size(), 1u);
    // rfind(prefix, 0) == 0 checks that $err starts with the prefix; the rest of the message is
    // not compared.
    EXPECT_EQ(
        refused.documents()[0]->get<std::string>("$err").rfind(
            "Unsupported OP_QUERY command: find. The client driver may require an upgrade.", 0),
        0u);
    EXPECT_EQ(refused.documents()[0]->get<Poco::Int32>("code"), 352);

    Poco::MongoDB::Database database("kelden");
    Poco::SharedPtr<QueryRequest> hello = database.createCommand();
    // isMaster is the one kind of legacy query still answered, as the handshake needs.
    hello->selector().add("isMaster", 1);
    ResponseMessage answer;
    connection->sendRequest(*hello, answer);
    ASSERT_EQ(answer.documents().size(), 1u);
    EXPECT_EQ(answer.documents()[0]->get<bool>("ismaster"), true);

    // A legacy insert is ignored, and the write check after it refused.
    Poco::SharedPtr<Poco::MongoDB::InsertRequest> insert = database.createInsertRequest("mailbox");
    insert->addNewDocument().add("_id", 2);
    connection->sendRequest(*insert);
    // getLastError goes out as a legacy command query too, so it is refused with the same message,
    // naming getLastError.
    EXPECT_EQ(database.getLastErrorDoc(*connection)
                  ->get<std::string>("$err")
                  .rfind("Unsupported OP_QUERY command: getLastError.", 0),
              0u);
    // The collection still holds only the seeded document, so the insert was not applied.
    EXPECT_EQ(Server().Documents("mailbox"), R"([{"_id": 1}])");

    Server().Reset();  // ends the refusal
    // Reset also dropped the seeded document, so the same connection now gets an ordinary answer
    // with nothing in it.
    EXPECT_EQ(CountAll(*connection, "kelden.mailbox"), 0u);
}

TEST_F(ConnectionTest, FailNextQueryAnswersOneErrorDocumentOnItsCollection) {
    Server().Seed("mailbox", R"([{"_id": 1}])");
    Server().Seed("tenant", R"([{"_id": 1}])");
    Server().FailNextQuery("mailbox", "not master", 10107);
    Connection::Ptr connection = Connect();

    // A query on another collection passes untouched and leaves the fault armed.
    EXPECT_EQ(CountAll(*connection, "kelden.tenant"), 1u);
    QueryRequest request("kelden.mailbox");
    ResponseMessage failed;
    connection->sendRequest(request, failed);
    ASSERT_EQ(failed.documents().size(), 1u);
    EXPECT_EQ(failed.documents()[0]->get<std::string>("$err"), "not master");
    EXPECT_EQ(failed.documents()[0]->get<Poco::Int32>("code"), 10107);
    // The failed reply closes its cursor.
    EXPECT_EQ(failed.cursorID(), 0);
    EXPECT_EQ(CountAll(*connection, "kelden.mailbox"), 1u);  // only the next one

    // An empty collection name arms the fault for any collection's query, so tenant's next query
    // fails.
    Server().FailNextQuery("", "any", 1);
    QueryRequest flagged("kelden.tenant");
    EXPECT_EQ(ReplyFlags(flagged) & 2, 2);  // QueryFailure
}

TEST_F(ConnectionTest, FailNextQueryOnCommandsHitsTheNextCommand) {
    Connection::Ptr connection = Connect();
    Poco::MongoDB::Database database("kelden");
    // The "" fault skips commands, so the getLastError below meets only the "$cmd" fault, although
    // both are armed.
    Server().FailNextQuery("", "queries only", 1);
    Server().FailNextQuery("$cmd", "command refused", 13);
    Poco::MongoDB::Document::Ptr reply = database.getLastErrorDoc(*connection);
    ASSERT_FALSE(reply.isNull());
    EXPECT_EQ(reply->get<std::string>("$err"), "command refused");
    // The driver takes an error document for "no error".
    EXPECT_EQ(database.getLastError(*connection), "");
    // Nothing was seeded into kelden.x, so its one counted document is the error document of the
    // "" fault, which the command did not consume.
    EXPECT_EQ(CountAll(*connection, "kelden.x"), 1u);  // the query fault was still pending
}

// A client that gives up on a slow reply ends it: the server does not count
// its connection open for the rest of the wait, which would upset the next
// case's connection counts.
TEST_F(ConnectionTest, ClientThatGivesUpOnASlowReplyEndsIt) {
    SeedNumbered("mailbox", 3);
    for (bool trickle : {false, true}) {
        SCOPED_TRACE(trickle ? "trickled" : "delayed");
        HoldNextMailboxReply(trickle);
        // The connection is made after the slow reply was asked for, since only such connections
        // get it.
        Poco::Net::StreamSocket socket(Poco::Net::SocketAddress(TESTSUPPORT::TestServer::kHost,
                                                                TESTSUPPORT::TestServer::kPort));
        socket.setReceiveTimeout(Poco::Timespan(0, 300000));
        Connection::Ptr impatient = new Connection(socket);
        QueryRequest request("kelden.mailbox");
        ResponseMessage response;
        EXPECT_THROW(impatient->sendRequest(request, response), Poco::Exception);
        // The server still counts the connection open after the client's timeout; only closing the
        // socket ends it.
        ASSERT_TRUE(Server().WaitForOpenConnections(1));
        socket.close();
        impatient = nullptr;
        // Reaching 0 within 2 s, far short of the held minute, shows the server dropped the held
        // reply once the client closed.
        EXPECT_TRUE(Server().WaitForOpenConnections(0, 2000));
    }
}

// A slow reply is for a client that connects after asking for it: a request
// read later on a connection made before (as one of a client stopped a
// moment earlier may be, still on its way) is answered at once, and the
// reply waits for the connection made next.
TEST_F(ConnectionTest, SlowReplyWaitsForAConnectionMadeAfterItWasAsked) {
    SeedNumbered("mailbox", 3);
    // Connects a caller-held socket with a 300 ms receive timeout and wraps it in a Connection, so
    // the test can close the socket directly.
    const auto impatient = [](Poco::Net::StreamSocket& socket) -> Connection::Ptr {
        socket.connect(Poco::Net::SocketAddress(TESTSUPPORT::TestServer::kHost,
                                                TESTSUPPORT::TestServer::kPort));
        socket.setReceiveTimeout(Poco::Timespan(0, 300000));
        return new Connection(socket);
    };
    Poco::Net::StreamSocket olderSocket;
    // older is connected before any slow reply is asked for, so in both rounds its query is
    // answered at once.
    Connection::Ptr older = impatient(olderSocket);
    for (bool trickle : {false, true}) {
        SCOPED_TRACE(trickle ? "trickled" : "delayed");
        HoldNextMailboxReply(trickle);
        std::size_t answered = 0;
        EXPECT_NO_THROW(answered = CountAll(*older, "kelden.mailbox")) << "at once";
        EXPECT_EQ(answered, 3u);
        Poco::Net::StreamSocket newerSocket;
        // newer is made after the request, so it gets the held reply and its receive timeout
        // throws.
        Connection::Ptr newer = impatient(newerSocket);
        QueryRequest request("kelden.mailbox");
        ResponseMessage response;
        EXPECT_THROW(newer->sendRequest(request, response), Poco::Exception);
        newerSocket.close();
        // Once newer's socket is closed only older stays open, and the next round reuses it.
        EXPECT_TRUE(Server().WaitForOpenConnections(1, 2000));
    }
}

TEST_F(ConnectionTest, CutReplyRaisesInTheDriverAndNothingHangs) {
    SeedNumbered("mailbox", 300);
    // Armed before either connection exists: the collection, not the connection, decides which
    // reply is cut.
    Server().CloseConnectionMidReply("mailbox");
    Connection::Ptr cut = Connect();
    Connection::Ptr other = Connect();
    // tenant is empty, so a count of 0 with no exception shows the fault left other collections
    // alone and stayed armed.
    EXPECT_EQ(CountAll(*other, "kelden.tenant"), 0u);  // other collections unaffected

    Poco::MongoDB::Cursor cursor("kelden", "mailbox");
    EXPECT_THROW(cursor.next(*cut), Poco::Exception);
    // The server closed cut's connection, leaving only other open on its side.
    EXPECT_TRUE(Server().WaitForOpenConnections(1));
    // Later queries and other connections work (a batch of the driver's
    // default 100).
    EXPECT_EQ(CountAll(*other, "kelden.mailbox"), 100u);
    EXPECT_EQ(CountAll(*Connect(), "kelden.mailbox"), 100u);

    // The fault also hits a get-more.
    Poco::MongoDB::Cursor walk("kelden", "mailbox");
    // numberToReturn 0 gives a first batch of 101 of the 300 documents and a live cursor, so the
    // fault armed next can only hit the get-more.
    walk.query().setNumberToReturn(0);
    ResponseMessage& first = walk.next(*other);
    ASSERT_NE(first.cursorID(), 0);
    Server().CloseConnectionMidReply("mailbox");
    EXPECT_THROW(walk.next(*other), Poco::Exception);
}

TEST_F(ConnectionTest, TwentyThousandIdLookupsTakeSeconds) {
    const int total = 20000;
    std::string seed = "[";
    for (int i = 0; i < total; ++i) {
        char id[25];
        // Builds a 24-hex-digit ObjectId from 18 fixed digits and i as six hex digits, so i = 255
        // ends in 0000ff; the buffer holds the 24 digits and the terminating null.
        std::snprintf(id, sizeof id, "5f0000000000000000%06x", i);
        seed += std::string(i ? "," : "") + R"({"_id":{"$oid":")" + id + R"("},"n":)" +
                std::to_string(i) + R"(,"timestamp":"20260101000000000","mailbox":"1234"})";
    }
    Server().Seed("reportmbactivity", seed + "]");
    Connection::Ptr connection = Connect();

    auto start = std::chrono::steady_clock::now();
    int found = 0;
    // Looks the ids up from the last stored document back to the first.
    for (int i = total - 1; i >= 0; --i) {
        char id[32];  // room for any int, though i stays below 2^24
        std::snprintf(id, sizeof id, "5f0000000000000000%06x", i);
        QueryRequest request("kelden.reportmbactivity");
        request.selector().add("_id",
                               Poco::MongoDB::ObjectId::Ptr(new Poco::MongoDB::ObjectId(id)));
        // numberToReturn 1 asks for one batch with a closed cursor, so no lookup leaves a cursor
        // open on the server.
        request.setNumberToReturn(1);
        ResponseMessage response;
        connection->sendRequest(request, response);
        // A lookup counts only when exactly one document came back and its n equals i, so a wrong
        // document does not pass.
        if (response.documents().size() == 1 && response.documents()[0]->get<Poco::Int32>("n") == i)
            ++found;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bracketed prefix matches GoogleTest's own output lines, so the timing lines up among
    // them.
    std::cout << "[          ] " << total << " _id lookups took " << seconds << " s" << std::endl;
    EXPECT_EQ(found, total);
    EXPECT_LT(seconds, 120.0);  // a scan per lookup would take many minutes
}

}  // namespace
