#include "BrothersTable.h"

#include "BrothersFileReader.h"
#include "LumevoApp.h"
#include "Recordset.h"

namespace {
QString yesNo(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool isSet(const CRecordset& rs, const char* column) {
    return rs.GetFieldValue(QString::fromLatin1(column)) == QLatin1String("1");
}
} // namespace

std::vector<std::unique_ptr<CBrotherRecord>> CBrothersTable::Load(CDatabase& database) {
    std::vector<std::unique_ptr<CBrotherRecord>> brothers;
    CRecordset rs(&database);
    rs.Open(CRecordset::snapshot, QStringLiteral("SELECT * FROM [Brothers] ORDER BY [BrotherName]"),
            CRecordset::readOnly);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        auto brother = std::make_unique<CBrotherRecord>();
        brother->nBrotherID = rs.GetFieldValue(QStringLiteral("BrotherID")).toInt();
        brother->strBrotherName = rs.GetFieldValue(QStringLiteral("BrotherName"));
        brother->bChairman = isSet(rs, "BrotherChairman");
        brother->bReader = isSet(rs, "BrotherReader");
        brother->bConductorWT = isSet(rs, "BrotherConductorWT");
        brother->bInterpreter = isSet(rs, "BrotherInterpreter");
        brother->bHospitality = isSet(rs, "BrotherHospitality");
        brother->bMiscellaneous = isSet(rs, "BrotherMiscellaneous");
        brother->bMiscellaneous2 = isSet(rs, "BrotherMiscellaneous2");
        brother->bMiscellaneous3 = isSet(rs, "BrotherMiscellaneous3");
        brother->bHost = isSet(rs, "BrotherHost");
        brother->bCoHost = isSet(rs, "BrotherCoHost");
        brothers.push_back(std::move(brother));
    }
    return brothers;
}

void CBrothersTable::Update(CDatabase& database, const CBrotherRecord& b) {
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
