#pragma once
#include "DatabaseLanguagePrompt.h"

#include <QDialog>

class QComboBox;

// "Database Language": a sorted list of the languages and OK. The chosen index
// is the item data of the selected entry, never its position.
class CMDBLanguageDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMDBLanguageDlg(QWidget* parent = nullptr);

    // Before exec(): selects the entry of that language when there is one.
    void SetLanguage(int language);
    // After exec(): the chosen language, or the preset when nothing was chosen.
    int GetLanguage() const { return m_nLanguage; }

    void accept() override;

private:
    QComboBox* m_languages = nullptr;
    int m_nLanguage = 0;
};

// The program's way of asking: the dialog above, modal, over the given window.
class CMDBLanguageDlgPrompt : public IDatabaseLanguagePrompt {
public:
    explicit CMDBLanguageDlgPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    bool AskDatabaseLanguage(int& language) override;

private:
    QWidget* m_parent; // not owned
};
