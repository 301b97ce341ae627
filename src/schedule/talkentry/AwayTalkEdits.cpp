/*
 * Notes in each away talk whether it was added, changed or deleted, while the entry's list owns
 * the records. The list holds unique pointers, so a pointer from AddAwayTalk stays valid as the
 * list grows.
 */
#include "AwayTalkEdits.h"

#include "TalkEntryRecord.h"

#include <algorithm>

namespace {
constexpr int kChanged = 1;
constexpr int kAdded = 2;
constexpr int kDeleted = 3;
} // namespace

CAwayTalkRecord* AddAwayTalk(CTalkEntryRecord& entry, std::unique_ptr<CAwayTalkRecord> talk) {
    talk->EditState = kAdded;
    entry.AwayTalks.push_back(std::move(talk));
    return entry.AwayTalks.back().get();
}

void MarkAwayTalkModified(CAwayTalkRecord& talk) {
    if (talk.EditState != kAdded) talk.EditState = kChanged;
}

bool RemoveAwayTalk(CTalkEntryRecord& entry, CAwayTalkRecord* talk) {
    if (!talk) return false;
    if (talk->EditState != kAdded) {
        talk->EditState = kDeleted;
        return false;
    }
    const auto it =
        std::find_if(entry.AwayTalks.begin(), entry.AwayTalks.end(),
                     [talk](const std::unique_ptr<CAwayTalkRecord>& held) { return held.get() == talk; });
    if (it == entry.AwayTalks.end()) return false;
    // Erasing destroys the record, so the caller's pointer is dead once this returns true.
    entry.AwayTalks.erase(it);
    return true;
}
