#pragma once
#include <QString>

// The texts the blank lines, comment and line spacing dialogs write and read back.
namespace CommandDialogTexts {

// "BLANK *" and the expression, or the count when there is no expression to write.
QString BlankLinesCommand(int count, bool expressionMode, const QString& expression);

// A comment line's text as the dialog shows it: line breaks back, without "//" in front,
// and a fresh line to type on.
QString CommentForEditing(const QString& commentText);
// "// " and the text on one line, its line breaks escaped; a text that begins with "//"
// goes as typed; an empty text gives an empty line.
QString CommentCommand(const QString& text);

// The spacing entries "1.0" to "2.0"; entry n is 10 + n tenths.
QString LineSpacingEntry(int index);
QString LineSpacingCommand(int index, bool expressionMode, const QString& expression);

} // namespace CommandDialogTexts
