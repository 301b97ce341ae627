// Parses and runs outside text as a report script without a database: counted
// and option loops, expressions, assignments and every layout command, then
// stores the executed commands and reads them back as a report file does. Scripts travel in transfer
// archives, so any text must end, quickly and unharmed.
#include "Archive.h"
#include "LocalTimeZone.h"
#include "LumevoApp.h"
#include "ScriptIndex.h"
#include "ScriptRenderCore.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>

namespace {
// An application whose data folder is a scratch folder, for INCLUDE and images.
void FuzzRunApp() {
    static QTemporaryDir* const folder = new QTemporaryDir;
    static CLumevoApp* const app = [] {
        // As the program does at start: dates are read in many expressions.
        PinLocalTimeZone();
        qputenv("TESSARY_APPDATA_DIR", folder->path().toUtf8());
        auto* made = new CLumevoApp;
        QDir().mkpath(GetScriptFolder());
        return made;
    }();
    (void)app;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Long inputs only repeat what short ones reach, more slowly.
    if (size > 16384) return 0;
    FuzzRunApp();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QHash<QString, QString> regular{{QStringLiteral("North"), QStringLiteral("7 PM")}};
    const QHash<QString, QString> changes{
        {QStringLiteral("North"), QStringLiteral("1000¬01\\01\\2024¬06¬1930")}};
    const QHash<QString, QString> overrides;
    CScriptRenderCore core;
    // Room enough for every command form, small enough to end in time.
    core.MaxExecutedCommands = 100;
    core.SetReportData(nullptr, nullptr, &regular, &changes, &overrides, QStringLiteral("#2024 01 01#"),
                       QStringLiteral("#2024 12 31#"));
    core.SetLocalCongregation(QStringLiteral("North"));
    core.SetReportTitle(QStringLiteral("Fuzz [Report]"));
    core.SetEditorMode(size % 2);
    core.SetScriptText(text);
    core.ParseScript();

    QBuffer stored;
    stored.open(QIODevice::WriteOnly);
    {
        CArchive archive(&stored, CArchive::store);
        core.Serialize(archive);
    }
    QBuffer loaded;
    loaded.setData(stored.data());
    loaded.open(QIODevice::ReadOnly);
    CArchive archive(&loaded, CArchive::load);
    CScriptRenderCore reader;
    reader.Serialize(archive);
    if (reader.ExecutedList().size() != core.ExecutedList().size()) __builtin_trap();
    return 0;
}
