#pragma once
#include <QtGlobal>

// How many statements callers have run through the database layer so far
// (ExecuteSQL and record sets, not the catalogue's own). Only ever grows: the
// difference across a load tells whether it runs a statement per row.
quint64 StatementCount();
