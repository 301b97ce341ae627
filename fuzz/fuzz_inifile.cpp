// Profile files come from other users (congregation exchange files) and from
// older versions: any bytes must parse, and a written key must read back.
#include "IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CIniFile file = CIniFile::FromBytes(bytes);
    (void)file.Value(QStringLiteral("Congregation"), QStringLiteral("Name"));

    const QString section = QStringLiteral("Speaker1");
    const QString key = QStringLiteral("NumberTalks");
    if (!file.SetValue(section, key, QStringLiteral(" 12 "))) std::abort();
    const CIniFile again = CIniFile::FromBytes(file.ToBytes());
    // A marked encoding stays; an unmarked file is told apart by its bytes alone
    // (pure ASCII reads as 8-bit, 8-bit bytes that form UTF-8 read as UTF-8).
    const bool unmarked =
        file.GetEncoding() == CIniFile::Encoding::Utf8 || file.GetEncoding() == CIniFile::Encoding::Ansi;
    if (!unmarked && again.GetEncoding() != file.GetEncoding()) std::abort();
    if (again.Value(QStringLiteral("SPEAKER1"), QStringLiteral("numbertalks")) != QStringLiteral("12"))
        std::abort();

    // Text an 8-bit file cannot hold changes its encoding, never what it held.
    CIniFile wide = again;
    const QString cyrillic = QString::fromUtf8("\xD0\x94\xD0\xBE\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4");
    if (!wide.SetValue(QStringLiteral("Speaker2"), QStringLiteral("Name"), cyrillic)) std::abort();
    const CIniFile wideAgain = CIniFile::FromBytes(wide.ToBytes());
    if (wideAgain.Value(QStringLiteral("Speaker2"), QStringLiteral("Name")) != cyrillic ||
        wideAgain.Value(section, key) != again.Value(section, key) ||
        wideAgain.Value(QStringLiteral("Congregation"), QStringLiteral("Name")) !=
            again.Value(QStringLiteral("Congregation"), QStringLiteral("Name")))
        std::abort();

    CIniFile keyRemoved = again;
    keyRemoved.RemoveKey(section, key);
    if (keyRemoved.Value(section, key)) std::abort();

    CIniFile removed = again;
    removed.RemoveSection(section);
    if (removed.Value(section, key)) std::abort();
    return 0;
}
