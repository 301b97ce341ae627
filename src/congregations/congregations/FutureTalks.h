#pragma once
#include <QString>

// Whether a congregation or one of its speakers still has a talk scheduled
// after today (the clock's date); such a congregation or speaker must not be
// deleted. A home talk dated today no longer counts. Away talks count for a
// congregation other than the local one, and for a speaker of the local
// congregation. A failing query is shown and answers false.
bool CongregationHasFutureTalks(const QString& congregation);
bool SpeakerHasFutureTalks(const QString& speaker, const QString& congregation);
