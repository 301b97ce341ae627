#pragma once

class QComboBox;

// Empties the box and adds the display names of the 31 languages in index
// order, each with its language index as item data. Read the item data, not
// the position: the box may be sorted afterwards.
void FillLanguageCombo(QComboBox& combo);

// Appends the string-table text of the id in the current language (empty when
// there is none) and returns the new item's index.
int AddStringFromResource(QComboBox& combo, int stringId);
