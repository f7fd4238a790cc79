#include "dbaccess/MongoDBBase.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string_view>
#include <utility>

#include "Poco/MongoDB/Cursor.h"
#include "Poco/MongoDB/ObjectId.h"
#include "Poco/NumberFormatter.h"
#include "Poco/Types.h"

#include "dbaccess/DatabaseName.h"
#include "dbaccess/ElementText.h"
#include "dbaccess/NextBatch.h"

namespace DBACCESS {

namespace {

constexpr std::string_view kIdName = "_id";

const int kDocumentType = Poco::MongoDB::ElementTraits<Poco::MongoDB::Document::Ptr>::TypeId;
const int kArrayType = Poco::MongoDB::ElementTraits<Poco::MongoDB::Array::Ptr>::TypeId;
const int kStringType = Poco::MongoDB::ElementTraits<std::string>::TypeId;
const int kObjectIdType = Poco::MongoDB::ElementTraits<Poco::MongoDB::ObjectId::Ptr>::TypeId;

// What a walk of one document works in: its element names, the elements
// met so far and the text of the element at hand. A walk at each nesting
// depth has its own, kept by the thread from document to document, so that
// the walk of a document makes no heap blocks of its own once these have
// grown to the largest document seen.
struct WalkScratch {
    std::vector<std::string> names;
    std::vector<const Poco::MongoDB::Element*> seen;
    std::string text;
};

// Lends the scratch of the next nesting depth for the lifetime of the lease.
// A hook may start a walk of its own (a sub-document, an array's entries),
// which takes the depth below.
class ScratchLease {
public:
    ScratchLease() {
        if (depth_ == pool_.size()) pool_.emplace_back();
        scratch_ = &pool_[depth_++];
    }
    ~ScratchLease() { --depth_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    WalkScratch& operator*() const { return *scratch_; }

private:
    // A deque keeps the scratch of the walks under way in place as it grows.
    static thread_local std::deque<WalkScratch> pool_;
    static thread_local std::size_t depth_;
    WalkScratch* scratch_;
};

thread_local std::deque<WalkScratch> ScratchLease::pool_;
thread_local std::size_t ScratchLease::depth_ = 0;

// Calls visit(name, element, text) for each element of document in order,
// through the library's public interface: the names in order, each element
// by its name; text is the scratch room for the element's text. A name that
// occurs twice is visited once, with its first element: the one the lookup
// by name gives, and a record's hooks never see one name twice (an address
// list loaded twice, a field set and reset), wherever the repeat stands. The
// lookup is a linear search, so the walk grows with the square of the
// element count. Elements whose name wanted(name) refuses are passed over
// unread.
template <typename Wanted, typename Visit>
void ForEachElement(const Poco::MongoDB::Document::Ptr& document, Wanted wanted, Visit visit) {
    const ScratchLease lease;
    WalkScratch& scratch = *lease;
    scratch.names.clear();
    scratch.seen.clear();
    document->elementNames(scratch.names);
    for (const std::string& name : scratch.names) {
        if (!wanted(name)) continue;
        const Poco::MongoDB::Element::Ptr element = document->get(name);
        // A name met before gives the element it gave then: the elements
        // seen are compared, not the names.
        if (std::find(scratch.seen.begin(), scratch.seen.end(), element.get()) !=
            scratch.seen.end())
            continue;
        scratch.seen.push_back(element.get());
        visit(name, *element, scratch.text);
    }
}

template <typename T>
T ValueOf(const Poco::MongoDB::Element& element) {
    const auto* concrete = dynamic_cast<const Poco::MongoDB::ConcreteElement<T>*>(&element);
    return concrete ? concrete->value() : T();
}

// The compact text of an array that no hook took.
std::string ArrayText(const Poco::MongoDB::Array::Ptr& array) {
    return array.isNull() ? std::string() : array->toString(0);
}

}  // namespace

// A record's own read keeps arrays as text and takes a string "_id" as its
// id; a search flattens arrays into its results; a sub-document, as read
// by a record's hook or inside either, keeps arrays as text.
const MongoDBBase::WalkPolicy MongoDBBase::kRecordRead = {false, true};
const MongoDBBase::WalkPolicy MongoDBBase::kSearchResult = {true, false};
const MongoDBBase::WalkPolicy MongoDBBase::kSubDocumentRead = {false, false};

MongoDBBase::MongoDBBase() : idKind_(kIdNone) {}

MongoDBBase::MongoDBBase(const std::string& collection)
    : collection_(collection), idKind_(kIdNone) {}

MongoDBBase::MongoDBBase(const MongoDBBase& other)
    : collection_(other.collection_),
      idKind_(other.idKind_),
      idText_(other.idText_),
      undeclared_(other.undeclared_) {}

MongoDBBase::MongoDBBase(MongoDBBase&& other)
    : collection_(std::move(other.collection_)),
      idKind_(other.idKind_),
      idText_(std::move(other.idText_)),
      undeclared_(std::move(other.undeclared_)) {}

MongoDBBase& MongoDBBase::operator=(const MongoDBBase& other) {
    if (this != &other) {
        collection_ = other.collection_;
        lastError_.clear();
        idKind_ = other.idKind_;
        idText_ = other.idText_;
        undeclared_ = other.undeclared_;
    }
    return *this;
}

MongoDBBase::~MongoDBBase() { Disconnect(); }

void MongoDBBase::Clear() {
    lastError_.clear();
    idText_.clear();
    idKind_ = kIdNone;
    undeclared_.clear();
}

bool MongoDBBase::HasId() const { return !idText_.empty(); }

bool MongoDBBase::OnArray(const std::string& /*name*/, Poco::MongoDB::Array::Ptr /*array*/) {
    return true;
}

bool MongoDBBase::OnDocument(const std::string& /*name*/,
                             Poco::MongoDB::Document::Ptr /*document*/) {
    return true;
}

bool MongoDBBase::SetField(const std::string& /*name*/, const std::string& /*text*/) {
    return true;
}

bool MongoDBBase::ReadsElement(const std::string& /*name*/) const { return true; }

bool MongoDBBase::Connect() {
    if (!connection_.isNull()) return true;
    connection_ = access_.GetConnection();
    return !connection_.isNull();
}

void MongoDBBase::Disconnect() {
    GuardedConnection::Ptr connection = connection_;
    connection_ = nullptr;
    access_.ReleaseConnection(connection);
}

void MongoDBBase::DropConnection() {
    GuardedConnection::Ptr connection = connection_;
    connection_ = nullptr;
    access_.DiscardConnection(connection);
}

bool MongoDBBase::IsConnected() const { return !connection_.isNull(); }

void MongoDBBase::ParseDocuments(const std::vector<Poco::MongoDB::Document::Ptr>& documents) {
    for (const Poco::MongoDB::Document::Ptr& document : documents)
        WalkDocument(document, std::string(), kRecordRead);
}

std::vector<DocumentFields> MongoDBBase::ParseSearchResults(
    const std::vector<Poco::MongoDB::Document::Ptr>& documents) {
    std::vector<DocumentFields> results;
    results.reserve(documents.size());
    for (const Poco::MongoDB::Document::Ptr& document : documents)
        results.push_back(WalkDocument(document, std::string(), kSearchResult));
    return results;
}

DocumentFields MongoDBBase::ParseSubDocument(Poco::MongoDB::Document::Ptr document,
                                             const std::string& prefix) {
    return WalkDocument(document, prefix, kSubDocumentRead);
}

DocumentFields MongoDBBase::WalkDocument(const Poco::MongoDB::Document::Ptr& document,
                                         const std::string& prefix, const WalkPolicy& policy) {
    DocumentFields fields;
    // A record says which of its document's own elements it reads; a
    // sub-document's are all read.
    const auto wanted = [this, &prefix](const std::string& name) {
        return !prefix.empty() || ReadsElement(name);
    };
    ForEachElement(
        document, wanted,
        [this, &fields, &prefix, &policy](
            const std::string& name, const Poco::MongoDB::Element& element, std::string& text) {
            const int type = element.type();
            if (type == kDocumentType) {
                // The nested walk names its elements after this one only.
                const Poco::MongoDB::Document::Ptr sub =
                    ValueOf<Poco::MongoDB::Document::Ptr>(element);
                if (OnDocument(name, sub) && !sub.isNull())
                    fields.merge(WalkDocument(sub, name, kSubDocumentRead));
                return;
            }
            if (type == kArrayType) {
                const Poco::MongoDB::Array::Ptr array = ValueOf<Poco::MongoDB::Array::Ptr>(element);
                if (!OnArray(name, array)) return;
                if (policy.flattenArrays) {
                    if (!array.isNull()) fields.merge(ParseArray(array, name));
                    return;
                }
                text = ArrayText(array);
            } else {
                ElementText(element, text);
                if (name == kIdName &&
                    (type == kObjectIdType || (policy.stringIds && type == kStringType))) {
                    idKind_ = type == kObjectIdType ? kIdObjectId : kIdString;
                    idText_ = text;
                }
            }
            if (SetField(name, text)) {
                const std::string fullName = prefix.empty() ? name : prefix + "." + name;
                KeepField(fields, DocumentField(type, fullName, text));
            }
        });
    return fields;
}

DocumentFields MongoDBBase::ParseArray(Poco::MongoDB::Array::Ptr array, const std::string& prefix) {
    DocumentFields fields;
    const int size = static_cast<int>(array->size());
    for (int i = 0; i < size; ++i) {
        const Poco::MongoDB::Element::Ptr element = array->get(i);
        if (element.isNull()) continue;
        const std::string name = prefix + "." + Poco::NumberFormatter::format(i);
        if (element->type() == kDocumentType) {
            const Poco::MongoDB::Document::Ptr sub =
                ValueOf<Poco::MongoDB::Document::Ptr>(*element);
            if (!sub.isNull()) fields.merge(ParseSubDocument(sub, name));
        } else if (element->type() == kStringType) {
            fields.emplace(name, DocumentField(kStringType, name, ElementText(*element)));
        }
    }
    return fields;
}

void MongoDBBase::LoadDocument(Poco::MongoDB::Document::Ptr document) {
    ParseSubDocument(document, std::string());
}

const std::string& MongoDBBase::Collection() const { return collection_; }

const std::string& MongoDBBase::LastError() const { return lastError_; }

std::int32_t MongoDBBase::IdKind() const { return idKind_; }

const std::string& MongoDBBase::IdText() const { return idText_; }

const DocumentFields& MongoDBBase::UndeclaredFields() const { return undeclared_; }

const MongoDBAccess& MongoDBBase::Access() const { return access_; }

std::string& MongoDBBase::MutableLastError() { return lastError_; }

void MongoDBBase::ClearUndeclaredFields() { undeclared_.clear(); }

template <typename Value>
bool MongoDBBase::ReadOne(const std::string& field, const Value& value,
                          const std::function<void()>& beforeLoad) {
    return Exchange([&](GuardedConnection& connection) {
        Poco::MongoDB::Cursor cursor(DatabaseName, Collection());
        cursor.query().selector().add(field, value);
        cursor.query().setNumberToReturn(1);
        const auto& documents = NextBatch(cursor, connection).documents();
        if (beforeLoad) beforeLoad();
        ParseDocuments(documents);
        return !documents.empty();
    });
}

template bool MongoDBBase::ReadOne(const std::string&, const std::string&,
                                   const std::function<void()>&);
template bool MongoDBBase::ReadOne(const std::string&, const Poco::Int32&,
                                   const std::function<void()>&);
template bool MongoDBBase::ReadOne(const std::string&, const Poco::MongoDB::ObjectId::Ptr&,
                                   const std::function<void()>&);

void MongoDBBase::KeepField(DocumentFields& into, DocumentField&& field) {
    // try_emplace copies the field only where the name is new; a search
    // meets every name again in each of its documents. The walk's own map
    // takes the field itself, last.
    const std::string name = field.value.name;
    undeclared_.try_emplace(name, field);
    into.try_emplace(name, std::move(field));
}

}  // namespace DBACCESS
