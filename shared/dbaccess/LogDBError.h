#pragma once

#include <string>

// Hands a database error caught by the database layer to the trace (Trace)
// as one line "<function>(<line>) DBError: <text>", e.g.
// "DBACCESS::TaskDB::RealWrite(548) DBError: Connection reset by peer".
// The trace writes a line only to the log of the process's trace identity
// (TraceLogId); the report programs keep identity 0, which has no log, so
// in them the line is dropped unwritten and the user learns of the error
// only what the caller makes of it.
void LogDBError(const std::string& function, int line, const std::string& text);
