#pragma once
#include <QValidator>

// A code of at most two letters, in capitals: other characters are dropped,
// letters are upper-cased by their Unicode case mapping, and an edit that would
// leave more than two letters is refused.
class CCodeValidator : public QValidator {
    Q_OBJECT
public:
    static constexpr int MaxLetters = 2;
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
