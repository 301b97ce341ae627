/*
 * Turns talk records into the tab-separated lines of an export and into the SQL that adds one
 * record to the database. Export writes the header and then the fields of each talk through one
 * writer, whose Close gives the final answer. Header and LineFields have to keep the same column
 * order, since CTalkTitlesFileReader::MakeRecord picks the fields by index.
 */
#include "TalkTitlesFile.h"

#include "LumevoApp.h"
#include "TabDelimitedWriter.h"
#include "TalkTitleRecord.h"

namespace {
// MakeRecord compares with exactly this "Yes"; any other spelling would read back as no.
QString YesNo(int flag) {
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

// An invalid date becomes an empty field, which ReadDate turns into an invalid date again.
QString DateText(const QDateTime& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Flag(int flag) {
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}
} // namespace

QString CTalkTitlesFile::Header() {
    return QStringLiteral("Talk Number\tTalk Title\tTalk Category\tTimes Heard\tLast Date Heard\tOutline "
                          "Date\tHas Digital Media\tExclude\tExclude From\tNotes\n");
}

QStringList CTalkTitlesFile::LineFields(const CTalkTitleRecord& record) {
    return {QString::number(record.TalkNumber),
            record.Theme,
            record.Category,
            QString::number(record.TimesHeard),
            DateText(record.LastHeard),
            DateText(record.OutlineDate),
            YesNo(record.DigitalMedia),
            YesNo(record.Exclude),
            DateText(record.ExcludeFrom),
            record.Notes};
}

bool CTalkTitlesFile::Export(const QString& path, const QList<const CTalkTitleRecord*>& talks) {
    CTabDelimitedWriter writer(path);
    if (!writer.IsOpen()) return false;
    writer.WriteHeader(Header());
    for (const CTalkTitleRecord* talk : talks)
        writer.WriteFields(LineFields(*talk));
    return writer.Close();
}

// Every value goes in with one multi-argument arg(), so a "%1" inside a text is never
// taken for a place holder.
QString CTalkTitlesFile::InsertStatement(const CTalkTitleRecord& record) {
    // The notes are the tenth value and follow the nine place holders by concatenation, inside the
    // quote the format leaves open. Dates stand unquoted, so FormatSqlDate has to deliver a
    // complete literal.
    return QStringLiteral(
               "INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category], [Times Heared], "
               "[Last Heared], [Outline Date], [Digital Media], [Exclude], [Exclude From], [Notes]) "
               "VALUES (%1, '%2', '%3', %4, %5, %6, %7, %8, %9, '")
               .arg(QString::number(record.TalkNumber), CLumevoApp::MakeSqlText(record.Theme),
                    CLumevoApp::MakeSqlText(record.Category), QString::number(record.TimesHeard),
                    CLumevoApp::FormatSqlDate(record.LastHeard),
                    CLumevoApp::FormatSqlDate(record.OutlineDate), Flag(record.DigitalMedia),
                    Flag(record.Exclude), CLumevoApp::FormatSqlDate(record.ExcludeFrom)) +
           CLumevoApp::MakeSqlText(record.Notes) + QStringLiteral("')");
}
