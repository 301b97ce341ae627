#pragma once
#include <QString>

// Told about archive work entry by entry; the ZIP code calls it while it adds
// or extracts. Answering false stops the work.
class IArchiveProgress {
public:
    // The action bits callers test.
    enum Action : unsigned { Adding = 0x01, Extracting = 0x08, Saving = 0x80 };

    virtual ~IArchiveProgress() = default;
    virtual bool Callback(unsigned action, const QString& name, quint64 done, quint64 total) = 0;
    virtual void CallbackEnd(unsigned /*action*/) {}
};
