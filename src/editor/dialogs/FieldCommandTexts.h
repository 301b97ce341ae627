#pragma once
#include <QString>

// The texts the field and image dialogs write, and their pre-fill and type rules.
namespace FieldCommandTexts {

// The field dialog's kinds, as its buttons hold them.
enum FieldKind { AsIs = 0, Time = 1, ShortDate = 2, LongDate = 3, CustomDate = 4, TalkTheme = 5, Count = 6 };

struct FieldSettings {
    QString field;
    int kind = AsIs;
    QString format;
    bool talkThemeFirst = false;
    bool saveToVariable = false;
    QString variable; // without "$"
};

// A FIELD line's values (kind bits 1 FIELD, 2 short, 4 long, 8 custom, 16 time, 32
// VARIABLE_FIELD, whose format is the target "$name#MODIFIER") as the dialog shows them.
// An empty format takes the default one.
FieldSettings FieldFromCommand(const QString& field, quint8 kindBits, const QString& format,
                               const QString& defaultFormat);
// A TALK_THEME line's values: a quoted field (kind 2) shows as Talk theme name.
FieldSettings FieldFromTalkTheme(const QString& field, quint8 kind, const QString& defaultFormat);

// Which kinds the field's type allows; the kind is moved to an allowed one.
struct FieldKindChoices {
    bool time = true;
    bool dates = true;
    bool talkTheme = true;
    bool count = true;
    bool talkThemeFirst = true;
    bool customFormat = true;
};
// The ODBC type decides: 2 to 8 numbers, 11 dates, anything else texts; without a
// type known (typed false) every kind is open. Counting needs a variable to count into.
FieldKindChoices ApplyFieldType(FieldSettings& settings, bool typed, int sqlType);

// FIELD, a date or time field, TALK_THEME or VARIABLE_FIELD with its target.
QString FieldCommand(const FieldSettings& settings);

// IMAGE with the scale when it is not 100 and the quoted reference.
QString ImageCommand(const QString& reference, int scale);

} // namespace FieldCommandTexts
