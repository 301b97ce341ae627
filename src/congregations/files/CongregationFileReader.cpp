/*
 * Looks up values in an exchange file held in m_file, which Load or FromBytes fills beforehand.
 * GetSpeakerSections and ReadTalks hand the names found and the count the file states to
 * NumberedNames, and the numbers it returns are turned back into section and key names for
 * reading.
 */
#include "CongregationFileReader.h"

#include "TextNumbers.h"

#include <set>

bool CCongregationFileReader::Load(const QString& path) {
    if (m_file.Load(path)) return true;
    // Drops anything a failed load may have left, so later reads see an empty file.
    m_file = CIniFile();
    return false;
}

CCongregationFileReader CCongregationFileReader::FromBytes(const QByteArray& bytes) {
    CCongregationFileReader reader;
    reader.m_file = CIniFile::FromBytes(bytes);
    return reader;
}

QString CCongregationFileReader::ReadString(const QString& section, const QString& key) const {
    return m_file.GetProfileString(section, key, QString(), BufferSize);
}

int CCongregationFileReader::ReadInt(const QString& section, const QString& key) const {
    return WideAtoi(m_file.GetProfileString(section, key, QStringLiteral("0"), BufferSize));
}

// With prefix "Speaker" and last 3, the names Speaker10, speaker2, SPEAKER2 and Speaker03 give
// just 2: 10 is above last, 03 starts with a zero, and the set merges the two spellings.
QList<int> CCongregationFileReader::NumberedNames(const QStringList& names, QStringView prefix, int last) {
    std::set<int> numbers;
    for (const QString& name : names) {
        if (name.size() <= prefix.size() || !name.startsWith(prefix, Qt::CaseInsensitive)) continue;
        const QStringView digits = QStringView(name).sliced(prefix.size());
        // Only the form "%d" writes: no sign, no leading zero.
        if (digits.front() == QLatin1Char('0')) continue;
        bool allDigits = true;
        for (QChar c : digits)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!allDigits) continue;
        bool ok = false;
        const int number = digits.toInt(&ok);
        if (ok && number <= last) numbers.insert(number);
    }
    return QList<int>(numbers.begin(), numbers.end());
}

QList<int> CCongregationFileReader::GetSpeakerSections() const {
    return NumberedNames(m_file.SectionNames(), u"Speaker",
                         ReadInt(CongregationSection(), QStringLiteral("NumberSpeakers")));
}

void CCongregationFileReader::ReadTalks(int section, QStringList& talks, QStringList& favourites,
                                        QStringList& badNumbers) const {
    talks.clear();
    favourites.clear();
    badNumbers.clear();
    const QString name = SpeakerSection(section);
    const QList<int> numbers =
        NumberedNames(m_file.KeyNames(name), u"TalkNum", ReadInt(name, QStringLiteral("NumberTalks")));
    for (int i : numbers) {
        const QString text = ReadString(name, QStringLiteral("TalkNum%1").arg(i));
        bool whole = false;
        const int number = text.toInt(&whole);
        // Empty text and numbers too large for an int fail here too, while "012" passes and is
        // kept as "12".
        if (!whole) {
            badNumbers.push_back(text);
            continue;
        }
        // Both lists grow together, so one index means the same talk in each.
        talks.push_back(QString::number(number));
        const QString favourite = ReadString(name, QStringLiteral("TalkFav%1").arg(i));
        favourites.push_back(favourite == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    }
}
