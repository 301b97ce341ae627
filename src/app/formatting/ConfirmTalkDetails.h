#pragma once
#include <QDateTime>
#include <QString>

// The next home talk whose exchange the user is asked to confirm. Filled and
// owned by the exchange check; the confirmation dialog only reads it.
struct CConfirmTalkDetails {
    QDateTime m_dtDate; // [Home Talks].[Last Given]
    QString m_strTalkNumber;
    QString m_strTheme;
    QString m_strCongregation; // the visiting speaker's congregation
    QString m_strCongregationLink;
    QString m_strCoordinator;
    QString m_strCoordinatorNotes; // notes, then each coordinator memo after CR LF
    QString m_strSpeaker;          // without trailing blanks
    QString m_strSpeakerNotes;     // notes, then each memo after CR LF
    QString m_strSpeakerLink;
    QString m_strId; // the [Home Talks] row's id
};
