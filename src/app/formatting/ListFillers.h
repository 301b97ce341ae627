#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

class CDatabase;
class QComboBox;

// Fillers of name lists that dialogs share. Each empties the targets it is
// given, adds the names in query order and shows a database error itself.

// The brothers whose yes/no duty column (a column of [Brothers]) is set;
// "(None)" first in the combo box and in the list when asked.
void FillBrothersByFlag(CDatabase* database, const QString& dutyColumn, QComboBox* combo, QStringList* list,
                        bool noneFirstInCombo, bool noneFirstInList);

// The category descriptions; map gets description -> category code. False
// when the combo box is empty afterwards (always without a connection).
bool FillTalkCategoryList(CDatabase* database, QComboBox* combo, QMap<QString, QString>* map);

// The speakers of one congregation; false when the combo box is empty afterwards.
bool FillCongregationSpeakerList(CDatabase* database, const QString& congregation, QComboBox* combo);
