/*
 * Writes the schedule's talks as tab-delimited text in two sections, home talks first and away
 * talks after a separator line. HomeFields and AwayFields fix the order of the columns, which
 * CHomeAwayTalksImport reads back by position. A change of order or count here must therefore be
 * made there and in the field counts too.
 */
#include "HomeAwayTalksFile.h"

#include "BrothersFile.h"
#include "LumevoApp.h"
#include "TabDelimitedWriter.h"

namespace {
constexpr int SeparatorId = 12043;
constexpr int HomeHeaderId = 12262;
constexpr int AwayHeaderId = 12263;

QString Text(int id) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : QString();
}
} // namespace

QString CHomeAwayTalksFile::Separator() {
    return Text(SeparatorId).toUpper();
}

QString CHomeAwayTalksFile::HomeHeader() {
    QString header = Text(HomeHeaderId);
    const QStringList labels = CBrothersFile::CustomDutyLabels();
    // The placeholders count from 1 and the labels from 0, so CustomBrotherAssignment1 takes label
    // 0. value() gives an empty text where the list is shorter than three.
    for (int i = 0; i < 3; ++i)
        header.replace(QStringLiteral("CustomBrotherAssignment%1").arg(i + 1), labels.value(i));
    return header;
}

QString CHomeAwayTalksFile::AwayHeader() {
    return Text(AwayHeaderId);
}

QString CHomeAwayTalksFile::TalkNumberText(int talkNumber) {
    return talkNumber == NoTalkNumber ? QString() : QString::number(talkNumber);
}

QStringList CHomeAwayTalksFile::HomeFields(const CTalkEntryRecord& entry) {
    return {TalkNumberText(entry.TalkNumber),
            entry.Chairman,
            entry.Interpreter,
            entry.Reader,
            entry.Conductor,
            entry.Hospitality,
            entry.VideoConferenceHost,
            entry.VideoConferenceCoHost,
            entry.Congregation,
            entry.Speaker,
            DateText(entry.Date.date()),
            entry.Miscellaneous,
            entry.Miscellaneous2,
            entry.Miscellaneous3};
}

QStringList CHomeAwayTalksFile::AwayFields(const CAwayTalkRecord& away) {
    return {TalkNumberText(away.TalkNumber), away.Brother, away.Congregation, DateText(away.Date.date())};
}

bool CHomeAwayTalksFile::Write(const QString& path, const QList<const CTalkEntryRecord*>& days) {
    CTabDelimitedWriter file(path);
    if (!file.IsOpen()) return false;
    if (!days.isEmpty()) file.WriteHeader(HomeHeader());
    for (const CTalkEntryRecord* day : days)
        file.WriteFields(HomeFields(*day));
    // Written even when there are no days, because the reader changes to the away section only on
    // this line.
    file.WriteFields({Separator()});
    bool awayHeader = false;
    for (const CTalkEntryRecord* day : days) {
        for (const auto& away : day->AwayTalks) {
            // The header waits for the first away talk of any day, so an away section without
            // lines gets no titles.
            if (!awayHeader) file.WriteHeader(AwayHeader());
            awayHeader = true;
            file.WriteFields(AwayFields(*away));
        }
    }
    return file.Close();
}
