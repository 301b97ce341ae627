#pragma once

// Asks which language a database is in, when the upgrade has just made its
// [Settings] table. The program asks with a dialog; the database generator and
// the tests answer without one.
class IDatabaseLanguagePrompt {
public:
    virtual ~IDatabaseLanguagePrompt() = default;
    // language comes in as the preset and goes out as the choice; false when the
    // user did not confirm (nothing is stored then).
    virtual bool AskDatabaseLanguage(int& language) = 0;
};

// Answers with one language every time, without asking.
class CFixedDatabaseLanguage : public IDatabaseLanguagePrompt {
public:
    explicit CFixedDatabaseLanguage(int language) : m_nLanguage(language) {}
    bool AskDatabaseLanguage(int& language) override {
        language = m_nLanguage;
        return true;
    }

private:
    int m_nLanguage;
};
