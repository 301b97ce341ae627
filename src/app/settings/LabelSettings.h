#pragma once
#include <QString>
#include <QStringList>

class QComboBox;

// The user's names for the memo and notes fields, read from the label store of
// the current database language at every call. With colon, each label comes in
// its caption form, ending in exactly one ":".

// The five memo labels of "CongMem", "SpeakerMem" or "CoordMem"; empty for any other group.
void GetMemoLabels(const QString& group, QStringList& labels, bool colon);
// The group's "Notes" label, its default when none is stored; "Notes" alone for any other group.
QString GetNotesLabel(const QString& group, bool colon);
// A label of the group "OtherLabels" (custom duty names and their abbreviations);
// the string-table text defaultId when none is stored.
QString GetOtherLabel(const QString& name, int defaultId, bool colon);
// Appends the group's five memo labels and then its notes label, without colons.
void AddMemoLabelsToCombo(const QString& group, QComboBox& combo);
