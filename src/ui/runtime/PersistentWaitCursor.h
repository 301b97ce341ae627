#pragma once

// A wait cursor that stays up while any instance exists, through message
// boxes and event processing alike. Instances may come and go on any thread;
// the cursor follows on the user-interface thread.
class CPersistentWaitCursor {
public:
    CPersistentWaitCursor();
    virtual ~CPersistentWaitCursor();
    CPersistentWaitCursor(const CPersistentWaitCursor&) = delete;
    CPersistentWaitCursor& operator=(const CPersistentWaitCursor&) = delete;

    static bool IsActive();
};
