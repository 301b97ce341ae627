/*
 * Compares the years for each talk: a row holds, for each year, how often the talk was given and
 * the details of its latest date. The outer query picks the talks up to the setup's limit, and an
 * inner query runs for each talk and year. The lists in a row run in parallel, with index k
 * standing for the year YearMin + k.
 */
#include "LumevoDoc.h"

#include "DBException.h"
#include "DateTimeText.h"
#include "LumevoApp.h"
#include "Recordset.h"
#include "Services.h"
#include "TalksReviewSetup.h"

void CLumevoDoc::LoadTalksReview(CReportSetup* reportSetup) {
    ClearTalksReviewRows();
    SetLineCount(0);
    const auto* setup = dynamic_cast<const CTalksReviewSetup*>(reportSetup);
    CDatabase* database = App().GetDatabase();
    if (!setup || !database) return;
    const int yearCount = setup->YearCount();
    try {
        CRecordset talks(database);
        talks.Open(
            CRecordset::snapshot,
            QStringLiteral("SELECT [Talk Number], Theme FROM [Public Talk Titles] WHERE [Talk Number] <= %1 "
                           "ORDER BY [Talk Number]")
                .arg(setup->TalkLimit),
            CRecordset::readOnly);
        for (; talks.IsOpen() && !talks.IsEOF(); talks.MoveNext()) {
            auto row = std::make_unique<CTalksReviewRow>();
            row->TalkNumber = talks.GetFieldValue(QStringLiteral("Talk Number")).toInt();
            row->Theme = talks.GetFieldValue(QStringLiteral("Theme"));
            row->YearCount = yearCount;
            // The lists get their full length here because the loop below writes by index. A year
            // in which the talk was not given keeps the zero date, a count of 0 and empty texts.
            row->LastGiven = QList<QDateTime>(yearCount, CTalksReviewRow::ZeroDate());
            row->Counts = QList<quint32>(yearCount, 0);
            row->Speakers = QStringList(yearCount, QString());
            row->Congregations = QStringList(yearCount, QString());
            // With YearMin 2020 and three years, k runs from 0 to 2 and asks for 2020, 2021 and
            // 2022. Fifty talks then take 150 of these queries.
            for (int k = 0; k < yearCount; ++k) {
                CRecordset given(database);
                given.Open(CRecordset::snapshot,
                           QStringLiteral(
                               "SELECT [Talk Number], [Last Given], Speaker, Congregation FROM [Home Talks] "
                               "WHERE [Talk Number]=%1 AND Year([Last Given])=%2 ORDER BY [Last Given] DESC")
                               .arg(row->TalkNumber)
                               .arg(setup->YearMin + k),
                           CRecordset::readOnly);
                for (; given.IsOpen() && !given.IsEOF(); given.MoveNext()) {
                    // The count is still 0 only at the first record, which is the latest of the
                    // year as the query sorts downwards. For talks on 3 May and 9 November the row
                    // keeps the details of November and counts 2.
                    if (row->Counts[k] == 0) {
                        row->LastGiven[k] = ReadDateText(given.GetFieldValue(QStringLiteral("Last Given")));
                        row->Speakers[k] = given.GetFieldValue(QStringLiteral("Speaker"));
                        row->Congregations[k] = given.GetFieldValue(QStringLiteral("Congregation"));
                    }
                    ++row->Counts[k];
                }
            }
            AddRow(std::move(row));
            SetLineCount(GetLineCount() + 1);
        }
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CLumevoDoc::ClearTalksReviewRows() {
    ClearRows();
}
