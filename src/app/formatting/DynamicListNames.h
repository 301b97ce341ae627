#pragma once
#include <QString>

// True for the names of the lists a REQUIRES declaration may name in place of
// its values ("AwaySpeaker", "LocalSpeaker", "LocalAndAwaySpeaker",
// "Congregation"), in any case.
bool IsDynamicListName(const QString& name);
