/*
 * Reads a numbered list of dates from one section of an INI file: NumberTalks says how many
 * entries to look for, and Talk1, Talk2 and so on hold a date each as year-month-day. Each value
 * goes through quote removal and a lenient number scan, and entries without a valid date are left
 * out.
 */
#include "OutlineDatesFile.h"

#include <climits>
#include <optional>

namespace {
// The value as the profile functions return it: outer quotes removed.
QString ProfileValue(const CIniFile& file, const QString& section, const QString& key) {
    // A missing key gives empty text, which later scans as count 0 or as no date. The length is
    // not cut here; ScanDate does that.
    const std::optional<QString> value = file.Value(section, key);
    if (!value) return {};
    QString text = *value;
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    return text;
}

// One "%d" conversion: white space, a sign, at least one digit.
std::optional<int> ScanInt(QStringView text, qsizetype& i) {
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
    const qsizetype start = i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // Checked at each digit, so the 64-bit value cannot overflow however long the digits run.
        if (value > INT_MAX) return std::nullopt;
    }
    // A sign without digits is no number. On success i stands just after the last digit, where
    // ScanDate expects the dash.
    if (i == start) return std::nullopt;
    return int(negative ? -value : value);
}

// Text after the number is ignored; no number gives 0, and a negative count makes ReadSection's
// loop run no times.
int ReadCount(const QString& text) {
    qsizetype i = 0;
    return ScanInt(text, i).value_or(0);
}
} // namespace

QDate COutlineDatesFile::ScanDate(const QString& value) {
    const QStringView text = QStringView(value).left(ValueBufferSize - 1);
    qsizetype i = 0;
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        if (p > 0) {
            // The dash must follow the digits directly, while blanks after it are skipped: "2024-
            // 3-5" reads, "2024 -3-5" does not. Text after the day is ignored.
            if (i >= text.size() || text.at(i) != u'-') return {};
            ++i;
        }
        const std::optional<int> number = ScanInt(text, i);
        if (!number) return {};
        parts[p] = *number;
    }
    const int year = parts[0], month = parts[1], day = parts[2];
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day)) return {};
    return QDate(year, month, day);
}

QList<COutlineDateEntry> COutlineDatesFile::ReadSection(const CIniFile& file, const QString& section) {
    QList<COutlineDateEntry> entries;
    const int count =
        qMin(ReadCount(ProfileValue(file, section, QStringLiteral("NumberTalks"))), MaxTalkNumber);
    for (int i = 1; i <= count; ++i) {
        const QDate date = ScanDate(ProfileValue(file, section, QStringLiteral("Talk%1").arg(i)));
        // The number is stored with the date because gaps are allowed: without Talk2, the entries
        // are 1 and 3.
        if (date.isValid()) entries.append({i, date});
    }
    return entries;
}
