/*
 * Loads, changes and prepares imports of the rows of [Brothers] through methods that keep no state
 * between calls. Load opens a record set, resolves its columns once through CBrotherColumns and
 * builds one CBrotherRecord per row. Update, Insert and Delete build a statement and run it at
 * once, while ImportStatement only returns the text of one. Names pass through MakeSqlText before
 * they are put between the quotes of a statement.
 */
#include "BrothersTable.h"

#include "BrothersFileReader.h"
#include "LumevoApp.h"
#include "Recordset.h"

#include <QString>

#include <array>
#include <cstddef>
#include <iterator>

namespace {
QString yesNo(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// The columns of a record set looked up by name once and read by position on every row.
class CBrotherColumns {
public:
    // The record set has to be open already, since the names are looked up here, and it must
    // outlive this object, which keeps only a reference to it. A negative index marks a column
    // that was not found.
    explicit CBrotherColumns(const CRecordset& rs) : m_rs(rs) {
        for (size_t i = 0; i < std::size(kNames); ++i)
            m_indexes[i] = rs.GetFieldIndexByName(QString::fromLatin1(kNames[i]));
    }
    QString Text(size_t column) const {
        // An unknown column throws as a read by name does.
        return m_indexes[column] >= 0 ? m_rs.GetFieldValue(short(m_indexes[column]))
                                      : m_rs.GetFieldValue(QString::fromLatin1(kNames[column]));
    }
    // The flags are read into one buffer, which keeps its storage from row to row.
    bool IsSet(size_t column) const {
        // A missing flag column is sent through Text, so it ends in the same exception instead of
        // quietly reading as false.
        if (m_indexes[column] < 0) return Text(column) == QLatin1String("1");
        m_rs.GetFieldValue(short(m_indexes[column]), m_flag);
        return m_flag == QLatin1String("1");
    }

    // The order is a contract with Load, which passes bare positions: 0 is the id, 1 the name and
    // 10 BrotherHost. A name inserted in the middle would shift the later columns into the wrong
    // fields of the record.
    static constexpr const char* kNames[] = {"BrotherID",
                                             "BrotherName",
                                             "BrotherChairman",
                                             "BrotherReader",
                                             "BrotherConductorWT",
                                             "BrotherInterpreter",
                                             "BrotherHospitality",
                                             "BrotherMiscellaneous",
                                             "BrotherMiscellaneous2",
                                             "BrotherMiscellaneous3",
                                             "BrotherHost",
                                             "BrotherCoHost"};

private:
    const CRecordset& m_rs;
    std::array<int, std::size(kNames)> m_indexes{};
    // Mutable because IsSet is const and still overwrites it on each read by position.
    mutable QString m_flag;
};
} // namespace

std::vector<std::unique_ptr<CBrotherRecord>> CBrothersTable::Load(CDatabase& database) {
    std::vector<std::unique_ptr<CBrotherRecord>> brothers;
    CRecordset rs(&database);
    rs.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Brothers] ORDER BY [BrotherName]"),
            CRecordset::readOnly);
    const CBrotherColumns columns(rs);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        auto brother = std::make_unique<CBrotherRecord>();
        brother->nBrotherID = columns.Text(0).toInt();
        brother->strBrotherName = columns.Text(1);
        brother->bChairman = columns.IsSet(2);
        brother->bReader = columns.IsSet(3);
        brother->bConductorWT = columns.IsSet(4);
        brother->bInterpreter = columns.IsSet(5);
        brother->bHospitality = columns.IsSet(6);
        brother->bMiscellaneous = columns.IsSet(7);
        brother->bMiscellaneous2 = columns.IsSet(8);
        brother->bMiscellaneous3 = columns.IsSet(9);
        brother->bHost = columns.IsSet(10);
        brother->bCoHost = columns.IsSet(11);
        brothers.push_back(std::move(brother));
    }
    return brothers;
}

void CBrothersTable::Update(CDatabase& database, const CBrotherRecord& b) {
    // Each half is filled before the + joins them, and the nine strings of the first half go in
    // with a single arg call. A name containing "%2" therefore stays as it is, whereas chained
    // calls would put the next value into it.
    database.ExecuteSQL(
        QStringLiteral("UPDATE [Brothers] SET [BrotherName]='%1', [BrotherChairman]=%2, [BrotherReader]=%3, "
                       "[BrotherConductorWT]=%4, [BrotherInterpreter]=%5, [BrotherHospitality]=%6, "
                       "[BrotherMiscellaneous]=%7, [BrotherMiscellaneous2]=%8, [BrotherMiscellaneous3]=%9, ")
            .arg(CLumevoApp::MakeSqlText(b.strBrotherName), yesNo(b.bChairman), yesNo(b.bReader),
                 yesNo(b.bConductorWT), yesNo(b.bInterpreter), yesNo(b.bHospitality), yesNo(b.bMiscellaneous),
                 yesNo(b.bMiscellaneous2), yesNo(b.bMiscellaneous3)) +
        QStringLiteral("[BrotherHost]=%1, [BrotherCoHost]=%2 WHERE [BrotherID]=%3")
            .arg(yesNo(b.bHost), yesNo(b.bCoHost))
            .arg(b.nBrotherID));
}

int CBrothersTable::Insert(CLumevoApp& app, const QString& name) {
    app.GetDatabase()->ExecuteSQL(QStringLiteral("INSERT INTO [Brothers] ([BrotherName]) VALUES ('%1')")
                                      .arg(CLumevoApp::MakeSqlText(name)));
    // The id comes from a second query for the highest [BrotherID], so it relies on the new row
    // having the largest one.
    return app.GetMaxValue(QStringLiteral("[Brothers]"), QStringLiteral("[BrotherID]"));
}

void CBrothersTable::Delete(CDatabase& database, int brotherId) {
    database.ExecuteSQL(QStringLiteral("DELETE FROM [Brothers] WHERE [BrotherID]=%1").arg(brotherId));
}

QString CBrothersTable::ImportStatement(const QString& name, const QString& duties) {
    // The statement's columns are not in file order.
    const auto duty = [&duties](int fileIndex) {
        return CBrothersFileReader::Duty(duties, fileIndex) ? -1 : 0;
    };
    // The first seven file fields are chairman, reader, conductor, interpreter, hospitality, host
    // and co-host, and the three miscellaneous duties follow as 7 to 9. The table lists those
    // three before the host, so the sequence below jumps from 4 to 7 and comes back to 5 and 6 at
    // the end.
    return QStringLiteral(
               "INSERT INTO [Brothers] ([BrotherName], [BrotherChairman], [BrotherReader], "
               "[BrotherConductorWT], [BrotherInterpreter], [BrotherHospitality], "
               "[BrotherMiscellaneous], [BrotherMiscellaneous2], [BrotherMiscellaneous3], [BrotherHost], "
               "[BrotherCoHost]) VALUES ('%1', ")
               .arg(CLumevoApp::MakeSqlText(name)) +
           QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9, ")
               .arg(duty(0))
               .arg(duty(1))
               .arg(duty(2))
               .arg(duty(3))
               .arg(duty(4))
               .arg(duty(7))
               .arg(duty(8))
               .arg(duty(9))
               .arg(duty(5)) +
           QStringLiteral("%1)").arg(duty(6));
}
