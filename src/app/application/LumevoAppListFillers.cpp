/*
 * Fills a string list, a combo box or both with congregation or speaker names from the database.
 * FillListForSpeakerKind picks the query from a kind name and returns the first entry as a
 * preselection. Database errors are shown in a message and not passed on, so callers may get an
 * empty or partly filled list.
 */
#include "LumevoApp.h"

#include "Services.h"

#include <QComboBox>

// Either target may be null. Both are cleared before the query, so old names do not survive a
// failure.
void CLumevoApp::FillCongregationList(QStringList* list, QComboBox* combo) {
    if (list) list->clear();
    if (combo) combo->clear();
    try {
        CRecordset congregations(m_database.get());
        congregations.Open(CRecordset::snapshot,
                           QStringLiteral("SELECT * FROM Congregations ORDER BY Congregations"),
                           CRecordset::readOnly);
        while (!congregations.IsEOF()) {
            const QString name = congregations.GetFieldValue(QStringLiteral("Congregations"));
            if (list) list->append(name);
            if (combo) combo->addItem(name);
            congregations.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// Lists speakers of the local congregation only. With both flags false the result is empty.
void CLumevoApp::FillSpeakerList(QStringList* list, QComboBox* combo, bool local, bool away) {
    if (list) list->clear();
    if (combo) combo->clear();
    try {
        const QString congregation = GetLocalCongregation();
        CRecordset speakers(m_database.get());
        speakers.Open(CRecordset::snapshot,
                      QStringLiteral("SELECT Speaker, AwaySpeaker FROM [Congregation Speakers] WHERE "
                                     "[Congregation]='%1' ORDER BY Speaker")
                          .arg(MakeSqlText(congregation)),
                      CRecordset::readOnly);
        while (!speakers.IsEOF()) {
            // Any value but "0" counts as away. A row holding "-1" is kept for away or for both
            // flags, but skipped when only local is set.
            const bool awaySpeaker =
                speakers.GetFieldValue(QStringLiteral("AwaySpeaker")) != QStringLiteral("0");
            if ((local && away) || (local && !awaySpeaker) || (away && awaySpeaker)) {
                const QString name = speakers.GetFieldValue(QStringLiteral("Speaker"));
                if (list) list->append(name);
                if (combo) combo->addItem(name);
            }
            speakers.MoveNext();
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

// An unknown kind clears nothing, so the result then comes from whatever the targets already held.
QString CLumevoApp::FillListForSpeakerKind(QStringList* list, QComboBox* combo, const QString& kind) {
    // The list names are known in any letter case, as the scripts write them.
    const auto is = [&kind](const char* name) {
        return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Congregation"))
        FillCongregationList(list, combo);
    else if (is("AwaySpeaker"))
        FillSpeakerList(list, combo, false, true);
    else if (is("LocalSpeaker"))
        FillSpeakerList(list, combo, true, false);
    else if (is("LocalAndAwaySpeaker"))
        FillSpeakerList(list, combo, true, true);

    // The list takes precedence over the combo box; with no entry in either, the result is a
    // single blank, not an empty string.
    if (list && !list->isEmpty()) return list->first();
    if (combo && combo->count() > 0) return combo->itemText(0);
    return QStringLiteral(" ");
}
