/*
 * Reads and writes settings by section and entry through m_settings, and builds dates and number
 * lists on top of plain numbers and texts. A date takes three number entries, a list one text with
 * blanks between its numbers. Two preferences fall back to a machine-wide value when the user has
 * none. The last two functions bypass m_settings and read from an ini file given by path.
 */
#include "LumevoApp.h"

#include "IniFile.h"
#include "TextNumbers.h"

namespace {
QDate validDate(int year, int month, int day) {
    // QDate refuses 31 April and month 13 rather than rolling over.
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}
} // namespace

int CLumevoApp::GetNumberSetting(const QString& section, const QString& entry, int defaultValue) const {
    return m_settings->GetNumber(section, entry, defaultValue);
}

void CLumevoApp::SetNumberSetting(const QString& section, const QString& entry, int value) {
    m_settings->SetNumber(section, entry, value);
}

QString CLumevoApp::GetStringSetting(const QString& section, const QString& entry,
                                     const QString& defaultValue) const {
    return m_settings->GetString(section, entry, defaultValue);
}

void CLumevoApp::SetStringSetting(const QString& section, const QString& entry, const QString& value) {
    m_settings->SetString(section, entry, value);
}

// Each part falls back by itself, so a stored year can combine with the default's month and day.
// Parts that make no real date, such as the -1 used for an invalid default, give a null date.
QDate CLumevoApp::GetDateSetting(const QString& section, const QString& entry,
                                 const QDate& defaultValue) const {
    const bool valid = defaultValue.isValid();
    const int year =
        GetNumberSetting(section, entry + QStringLiteral("-Year"), valid ? defaultValue.year() : -1);
    const int month =
        GetNumberSetting(section, entry + QStringLiteral("-Month"), valid ? defaultValue.month() : -1);
    const int day =
        GetNumberSetting(section, entry + QStringLiteral("-Day"), valid ? defaultValue.day() : -1);
    return validDate(year, month, day);
}

// 9 March 2024 is stored as 2024, 3 and 9. An invalid date is written as -1 three times, so a
// later read gives a null date and not the default.
void CLumevoApp::SetDateSetting(const QString& section, const QString& entry, const QDate& date) {
    const bool valid = date.isValid();
    SetNumberSetting(section, entry + QStringLiteral("-Year"), valid ? date.year() : -1);
    SetNumberSetting(section, entry + QStringLiteral("-Month"), valid ? date.month() : -1);
    SetNumberSetting(section, entry + QStringLiteral("-Day"), valid ? date.day() : -1);
}

// 20240309 splits into 2024, 3 and 9. Numbers that form no real date, such as 0 or 20240231, give
// a null date.
void CLumevoApp::DateFromNumber(quint32 number, QDate& date) {
    date = validDate(static_cast<int>(number / 10000), static_cast<int>((number / 100) % 100),
                     static_cast<int>(number % 100));
}

// Length is compared in characters, not in numbers: with the default "1 2 3", a stored "3 1 2" is
// taken, but "10 2 3" is one character longer and the default is used. A list saved by
// WriteNumberListSetting is therefore read back only if its text is as long as the default.
void CLumevoApp::GetNumberListSetting(const QString& section, const QString& entry, QList<int>& numbers,
                                      const QString& defaultText) const {
    numbers.clear();
    QString text = GetStringSetting(section, entry, defaultText);
    // A stored list of another length belongs to another version of the list.
    if (text.size() != defaultText.size()) text = defaultText;
    QStringView rest(text);
    qsizetype blank;
    while ((blank = rest.indexOf(QLatin1Char(' '))) >= 0) {
        numbers.push_back(WideAtoi(rest.left(blank).trimmed()));
        // The rest still starts with the blank found; the inner loop skips the whole run, so
        // double blanks add no extra number.
        rest = rest.mid(blank);
        while (!rest.isEmpty() && rest.front().isSpace())
            rest = rest.mid(1);
    }
    // No blank follows the last number, so it is added here. Even an empty text gives a list of
    // one element.
    numbers.push_back(WideAtoi(rest));
}

void CLumevoApp::WriteNumberListSetting(const QString& section, const QString& entry,
                                        const QList<int>& numbers) {
    QStringList parts;
    parts.reserve(numbers.size());
    for (int number : numbers)
        parts.push_back(QString::number(number));
    SetStringSetting(section, entry, parts.join(QLatin1Char(' ')));
}

// -999 means the user has no value, and the machine-wide one is used. A user value of -999 would
// count as unset too.
int CLumevoApp::GetDuplicateSetting() const {
    const int value = GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("Duplicate"), -999);
    if (value != -999) return value;
    return static_cast<int>(GetMachineSetting(QStringLiteral("Preferences"), QStringLiteral("Duplicate")));
}

int CLumevoApp::GetReuseCongSetting() const {
    const int value = GetNumberSetting(QStringLiteral("Preferences"), QStringLiteral("ReuseCong"), -999);
    if (value != -999) return value;
    return static_cast<int>(GetMachineSetting(QStringLiteral("Preferences"), QStringLiteral("ReuseCong")));
}

// An absent value reads as 0 and cannot be told from a stored 0.
DWORD CLumevoApp::GetMachineSetting(const QString& section, const QString& entry) const {
    return static_cast<DWORD>(m_settings->GetMachineNumber(section, entry).value_or(0));
}

namespace {
// The buffer the profile reads use: 259 characters and the terminator.
constexpr int IniBufferSize = 260;
} // namespace

// The value is read as text and converted here; an absent key gives 0.
int CLumevoApp::GetIniInt(const QString& section, const QString& key, const QString& iniPath) {
    return WideAtoi(
        CIniFile::GetPrivateProfileString(section, key, QStringLiteral("0"), IniBufferSize, iniPath));
}

QString CLumevoApp::GetIniString(const QString& section, const QString& key, const QString& iniPath) {
    return CIniFile::GetPrivateProfileString(section, key, QString(), IniBufferSize, iniPath);
}
