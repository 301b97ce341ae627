#pragma once
#include <memory>

struct CAwayTalkRecord;
struct CTalkEntryRecord;

// What the home talk entry dialog's away talk commands leave in each record's
// edit state for the caller to store.

// Appends a talk added in the dialog (new); returns it.
CAwayTalkRecord* AddAwayTalk(CTalkEntryRecord& entry, std::unique_ptr<CAwayTalkRecord> talk);
// A talk added in the dialog stays new; another one is changed.
void MarkAwayTalkModified(CAwayTalkRecord& talk);
// A talk added in the dialog is dropped from the list, so it is neither checked
// nor stored; another one stays as deleted. True when it was dropped.
bool RemoveAwayTalk(CTalkEntryRecord& entry, CAwayTalkRecord* talk);
