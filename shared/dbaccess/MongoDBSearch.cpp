/*
 * Runs projected searches over one collection. Find, FindEqual and FindRange build a cursor query.
 * RunEach projects the asked fields plus the key field. ForEachBatch then pulls every batch inside
 * one Exchange, flattens each document with ParseSearchResults and stops with an exception on an
 * "_id" sent twice. Each hit reaches a visit under its trimmed key text, and the plain forms
 * gather hits into SearchHits through KeepIn. FindAll instead collects one field's flattened
 * values into a multimap.
 */
#include "dbaccess/MongoDBSearch.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Poco/String.h"
#include "Poco/Types.h"

#include "dbaccess/CursorBatches.h"
#include "dbaccess/DatabaseException.h"
#include "dbaccess/DatabaseName.h"

namespace DBACCESS {

namespace {

const char* const kIdName = "_id";

// Batch size of FindEqual; the other searches keep the library's default.
const int kEqualBatchSize = 15000;

// A visit of RunEach that keeps every hit in hits.
std::function<void(const std::string&, DocumentFields&)> KeepIn(SearchHits& hits) {
    // hits is captured by reference, so the function must not outlive it; Run and FindRange use it
    // only within their own call.
    return [&hits](const std::string& key, DocumentFields& document) {
        // The document is moved out, so the caller's DocumentFields is left emptied.
        hits.emplace(key, std::move(document));
    };
}

}  // namespace

MongoDBSearch::MongoDBSearch(const std::string& collection) : MongoDBBase(collection) {}

MongoDBSearch::~MongoDBSearch() = default;

SearchHits MongoDBSearch::Find(const std::string& keyField, const std::set<std::string>& fields) {
    Poco::MongoDB::Cursor cursor(DatabaseName, Collection());
    // An empty "$query" document matches every document of the collection.
    cursor.query().selector().addNewDocument("$query");
    return Run(keyField, cursor, fields);
}

SearchHits MongoDBSearch::FindEqual(const std::string& keyField, const std::string& matchField,
                                    const std::string& matchValue,
                                    const std::set<std::string>& fields) {
    Poco::MongoDB::Cursor cursor(DatabaseName, Collection());
    cursor.query().selector().add(matchField, matchValue);
    // Asks the server for batches of up to 15000 documents.
    cursor.query().setNumberToReturn(kEqualBatchSize);
    return Run(keyField, cursor, fields);
}

SearchHits MongoDBSearch::FindRange(const std::string& rangeField, const std::string& lower,
                                    const std::string& upper, const std::set<std::string>& fields) {
    SearchHits hits;
    FindRangeEach(rangeField, lower, upper, fields, KeepIn(hits));
    return hits;
}

void MongoDBSearch::FindRangeEach(
    const std::string& rangeField, const std::string& lower, const std::string& upper,
    const std::set<std::string>& fields,
    const std::function<void(const std::string&, DocumentFields&)>& visit) {
    // Nothing is visited when no field is asked or no connection can be had; a connection borrowed
    // here is the one RunEach's Exchange uses.
    if (fields.empty() || !Connect()) return;
    if (lower.empty() && upper.empty()) {
        // With neither bound there is no search, so the connection just borrowed is given back.
        Disconnect();
        return;
    }
    Poco::MongoDB::Cursor cursor(DatabaseName, Collection());
    // The selector becomes { rangeField: { $gte: lower, $lte: upper } }, and an empty bound is
    // left out. For example, lower "a" with an empty upper matches values from "a" upward.
    Poco::MongoDB::Document& range = cursor.query().selector().addNewDocument(rangeField);
    if (!lower.empty()) range.add("$gte", lower);
    if (!upper.empty()) range.add("$lte", upper);
    // The range field is also the key of each hit.
    RunEach(rangeField, cursor, fields, visit);
}

SearchHits MongoDBSearch::Run(const std::string& keyField, Poco::MongoDB::Cursor& cursor,
                              const std::set<std::string>& fields) {
    SearchHits hits;
    RunEach(keyField, cursor, fields, KeepIn(hits));
    return hits;
}

void MongoDBSearch::RunEach(const std::string& keyField, Poco::MongoDB::Cursor& cursor,
                            const std::set<std::string>& fields,
                            const std::function<void(const std::string&, DocumentFields&)>& visit) {
    if (fields.empty() || !Connect()) return;
    // The "_id" field is kept in a hit only when it was asked for.
    const bool keepId = fields.count(kIdName) != 0;

    Poco::MongoDB::Document& projection = cursor.query().returnFieldSelector();
    for (const std::string& field : fields) projection.add(field, static_cast<Poco::Int32>(1));
    // The key field is projected even when not asked for, so that every document can be keyed. For
    // example, fields {"name"} with key "room" project {name: 1, room: 1}.
    if (fields.count(keyField) == 0) projection.add(keyField, static_cast<Poco::Int32>(1));

    ForEachBatch(cursor, [&](std::vector<DocumentFields>& batch) {
        for (DocumentFields& document : batch) {
            // The server sends "_id" unless told otherwise.
            if (!keepId) document.erase(kIdName);
            const auto key = document.find(keyField);
            // A document without the key field is skipped.
            if (key == document.end()) continue;
            // The key is trimmed of surrounding whitespace, so " 12 " and "12" give the same key.
            visit(Poco::trim(key->second.value.value), document);
        }
    });
}

void MongoDBSearch::FindAll(std::multimap<std::string, std::string>& out,
                            const std::string& field) {
    // out is emptied first, so it is also empty when no connection can be had.
    out.clear();
    if (!Connect()) return;
    Poco::MongoDB::Cursor cursor(DatabaseName, Collection());
    cursor.query().returnFieldSelector().add(field, static_cast<Poco::Int32>(1));

    // Only the field itself (flattened when it holds a sub-document), not
    // the "_id" the server adds.
    const std::string nested = field + ".";
    ForEachBatch(cursor, [&](std::vector<DocumentFields>& batch) {
        for (const DocumentFields& document : batch) {
            for (const auto& element : document) {
                const std::string& name = element.first;
                // Keeps the field and its flattened parts. For example, field "room" keeps "room"
                // and "room.roomid" but not "roomtype", which a bare prefix test would take.
                if (name == field || name.compare(0, nested.size(), nested) == 0)
                    out.emplace(element.first, element.second.value.value);
            }
        }
    });
}

void MongoDBSearch::ForEachBatch(Poco::MongoDB::Cursor& cursor,
                                 const std::function<void(std::vector<DocumentFields>&)>& take) {
    // Exchange gives the connection back after the last batch, or discards it when anything inside
    // throws, the repeated-"_id" exception included.
    Exchange([&](GuardedConnection& connection) {
        // The "_id"s the cursor sent, by type and text: a server sends each
        // document of a search once, so one sent again is a cursor that
        // would go round for ever.
        std::unordered_set<std::string> sent;
        ForEachCursorBatch(cursor, connection, [&](const Poco::MongoDB::Document::Vector& reply) {
            std::vector<DocumentFields> batch = ParseSearchResults(reply);
            for (const DocumentFields& document : batch) {
                const auto id = document.find(kIdName);
                if (id == document.end()) continue;
                const std::string& text = id->second.value.value;
                // The type goes in front as one character, so an ObjectId and a string "_id" with
                // the same text stay distinct.
                if (!sent.insert(static_cast<char>(id->second.type) + text).second)
                    throw MalformedReplyException(
                        cursor.query().fullCollectionName(),
                        "the cursor sent the document with \"_id\" " + text + " a second time");
            }
            // A batch is handed on only after all of its "_id"s passed the check.
            take(batch);
        });
    });
}

}  // namespace DBACCESS
