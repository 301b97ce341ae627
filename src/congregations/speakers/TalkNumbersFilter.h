#pragma once
#include <QObject>
#include <QString>

// The characters the typed talk list of the speaker entry dialog accepts, as a
// key filter on its edit box: a comma only after a talk number, "*" and a
// blank only at the start or after a comma or blank, with Ctrl only select
// all, copy, paste and cut, with Shift only "-" and ".", and otherwise digits,
// "." and backspace. Keys that type no character (arrows, Delete, Enter, Tab)
// pass.
class CTalkNumbersFilter : public QObject {
    Q_OBJECT
public:
    explicit CTalkNumbersFilter(QObject* parent = nullptr) : QObject(parent) {}

    // Whether a key with this text (as typed, possibly a control character)
    // may go into text with the caret at caret.
    static bool Accepts(const QString& text, int caret, int key, Qt::KeyboardModifiers modifiers,
                        const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
