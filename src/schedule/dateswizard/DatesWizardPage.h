#pragma once
#include "RearrangeLines.h"
#include "RearrangeTalkList.h"

#include <QWizardPage>

class CDatesWizardSheet;

// A page of the Rearrange Dates wizard: its help topic, what it does when it
// becomes active, and its answers to Next and Back.
class CDatesWizardPage : public QWizardPage {
    Q_OBJECT
public:
    CDatesWizardPage(const QString& caption, const QString& helpAnchor);

    // The wizard's Back: a page id, StayOnPage, or DefaultNeighbour.
    static constexpr int StayOnPage = -1;
    static constexpr int DefaultNeighbour = 0;
    virtual int OnWizardBack() { return DefaultNeighbour; }
    virtual void OnSetActive() {}
    // Next (or Finish on the last page): false keeps the page.
    virtual bool OnWizardNext() { return true; }
    void ShowHelp() const;

    void initializePage() override { OnSetActive(); }
    bool validatePage() override { return OnWizardNext(); }

    // The picture of a line: RearrangeDetailImage, RearrangeChoosableImage or RearrangeChosenImage.
    static int LineImage(const QListWidgetItem* item);

protected:
    CDatesWizardSheet* Sheet() const;

    // A list whose lines carry their image and talk.
    static CRearrangeTalkList* MakeTalkList(const QString& name);
    static void FillTalkList(QListWidget* list, const QList<CRearrangeLine>& lines);
    static CRearrangeRecord* LineTalk(const QListWidgetItem* item);
    static void SetLineImage(QListWidgetItem* item, int image);
    // The line chosen or given up; false when the line cannot be chosen.
    static bool ToggleChoice(QListWidget* list, QListWidgetItem* item, int& chosenLine,
                             CRearrangeRecord*& chosen);

private:
    QString m_helpTopic;
};
