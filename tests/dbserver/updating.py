"""Update documents of OP_UPDATE: the field operators on mongomock's update
engine, with the refusals of mongod that it lacks, and replacements.

On shapes that no client of this system sends, mongomock's result stands
where it departs from mongod's: a path that names a field of an array, and
$push or $addToSet onto a value that is no array, fail as BadValue in
mongomock's words; $unset leaves an array element in place rather than
making it null; $addToSet adds a value that its $each list repeats once for
each time it appears; and an upsert's path below an "_id" that the query
does not give fails rather than making "_id" a document."""

import contextlib

import mongomock

import extjson
from errors import WriteError
from querying import NOTHING, id_equality

# The field operators this server takes; mongod refuses any other name.
_OPERATORS = ('$set', '$setOnInsert', '$unset', '$push', '$addToSet')
# Those of them that make the fields on their paths.
_MAKING = ('$set', '$setOnInsert', '$push', '$addToSet')


def is_replacement(update):
    operators = [name.startswith('$') for name in update]
    if any(operators) and not all(operators):
        raise WriteError("Unknown modifier: %s. Expected a valid update modifier"
                         % next(name for name in update if not name.startswith('$')), 9)
    return not any(operators)


def replaced(document, replacement):
    """The replacement, keeping the document's "_id" in first place."""
    if '_id' in replacement and replacement['_id'] != document['_id']:
        raise WriteError("After applying the update, the (immutable) field '_id' "
                         "was found to have been altered to _id: %s"
                         % extjson.dumps(replacement['_id']), 66)
    result = {'_id': document['_id']}
    result.update((name, value) for name, value in replacement.items() if name != '_id')
    return extjson.stored(result)


def applied(document, update):
    """A copy of the document with the update's operators applied."""
    _refuse(update, document['_id'], inserting=False)
    collection = mongomock.MongoClient().db.updated
    with _failing_as_mongod():
        collection.insert_one(extjson.stored(document))
        collection.update_one({}, update)
    return _made(collection.find_one(), update, inserting=False)


def upserted(query, update):
    """The document an upsert inserts: the query's equality conditions with
    the update's operators applied."""
    _refuse(update, id_equality(query), inserting=True)
    collection = mongomock.MongoClient().db.upserted
    with _failing_as_mongod():
        collection.update_one(query, update, upsert=True)
    return _made(collection.find_one(), update, inserting=True)


@contextlib.contextmanager
def _failing_as_mongod():
    """What mongomock refuses or cannot do fails as mongod's BadValue."""
    try:
        yield
    except Exception as error:
        raise WriteError(str(error), 2) from error


def _made(document, update, inserting):
    """The updated document, stored; fails as mongod does where mongomock
    passed over a path that runs through a value that is no document."""
    for operator in _MAKING:
        if operator == '$setOnInsert' and not inserting:
            continue
        for path in update.get(operator, {}):
            node = document
            for part in path.split('.'):
                if isinstance(node, list) and part.isdigit() and int(part) < len(node):
                    node = node[int(part)]
                elif isinstance(node, dict) and part in node:
                    node = node[part]
                elif isinstance(node, (dict, list)):
                    break
                else:
                    raise WriteError("Cannot create field '%s' in element {%s}" % (part, path),
                                     28)
    return extjson.stored(document)


def _refuse(update, identifier, inserting):
    """Fails as mongod does on an operator it does not know and on a change
    of "_id" (identifier: the document's, or NOTHING while it has none)."""
    for operator, fields in update.items():
        if operator not in _OPERATORS:
            raise WriteError("Unknown modifier: %s. Expected a valid update modifier"
                             % operator, 9)
        if not isinstance(fields, dict):
            raise WriteError("Modifiers operate on fields but we found another type "
                             "instead: {%s: %s}" % (operator, extjson.dumps(fields)), 9)
        for path, value in fields.items():
            if not (path == '_id' or path.startswith('_id.')) or identifier is NOTHING:
                continue
            if path == '_id' and identifier == value:
                continue
            if operator == '$setOnInsert' and not inserting:
                continue
            raise WriteError("Performing an update on the path '_id' would modify "
                             "the immutable field '_id'", 66)
