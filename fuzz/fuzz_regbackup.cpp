// Reads outside bytes as "Registry.BIN"; whatever loads must save and load back alike.
#include "Archive.h"
#include "RegBackup.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

// Loads the input, saves the records to memory, loads that copy and compares both sets by index,
// so order must survive as well as contents.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    CRegBackup backup;
    try {
        backup.Load(buffer);
    } catch (const CArchiveException&) {
        // A load that throws partway must leave the backup empty.
        if (backup.GetCount() != 0) std::abort();
        return 0;
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    backup.Save(out);
    out.close();
    out.open(QIODevice::ReadOnly);
    CRegBackup again;
    // No handler surrounds this load, so an exception on the saved copy ends the run as a crash.
    again.Load(out);
    if (again.GetCount() != backup.GetCount()) std::abort();
    for (int i = 0; i < backup.GetCount(); ++i) {
        const CRegistryValueRecord* a = backup.GetRecord(i);
        const CRegistryValueRecord* b = again.GetRecord(i);
        if (a->section != b->section || a->entry != b->entry || a->type != b->type || a->text != b->text ||
            a->number != b->number || a->data != b->data)
            std::abort();
        // This only has to return for any record that loaded; its answer is not checked.
        CRegBackup::IsRestorable(*a);
    }
    return 0;
}
