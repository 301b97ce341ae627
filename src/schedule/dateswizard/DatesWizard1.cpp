/*
 * Lets the user pick one talk and keeps the choice in the sheet for the later pages. OnSetActive
 * takes the selection from the sheet and fills the list, a double click changes it through
 * ToggleChoice, and OnWizardNext writes it back. The chosen record and its line number belong to
 * the list type on show, so both are given up when another type is listed.
 */
#include "DatesWizard1.h"

#include "DatesWizardSheet.h"
#include "Services.h"
#include "UiText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

CDatesWizard1::CDatesWizard1()
    : CDatesWizardPage(QStringLiteral("Rearrange Assignment - Step 1 of 4"), QStringLiteral("PAGE1")),
      m_list(MakeTalkList(QStringLiteral("talkList"))), m_types(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("DatesWizard1"));
    auto* intro = new QLabel(QStringLiteral("Choose the talk you wish to move or swap. Note that only one "
                                            "talk (and that includes if you choose an "
                                            "Away talk) can be selected at a time. The wizard will give you "
                                            "a chance to come back and move or swap "
                                            "another talk if necessary."));
    intro->setWordWrap(true);
    auto* group = new QGroupBox(QStringLiteral("List type:"));
    auto* groupLayout = new QVBoxLayout(group);
    const char* const texts[] = {"Home + associated Away talk assignments", "Away talk assignments only",
                                 "Home talk assignments only"};
    // The button id is the list type that idClicked hands to OnListType, so the order of the
    // captions must agree with the Rearrange list type constants.
    for (int type = 0; type < 3; ++type) {
        auto* radio = new QRadioButton(QString::fromLatin1(texts[type]));
        radio->setObjectName(QStringLiteral("listType%1").arg(type));
        m_types->addButton(radio, type);
        groupLayout->addWidget(radio);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(group);
    layout->addWidget(new QLabel(LoadUiString(12284)));
    layout->addWidget(m_list, 1);
    connect(m_types, &QButtonGroup::idClicked, this, &CDatesWizard1::OnListType);
    connect(m_list, &CRearrangeTalkList::lineToggled, this,
            [this](QListWidgetItem* item) { OnDoubleClickLine(m_list->row(item)); });
}

void CDatesWizard1::FillList() {
    FillTalkList(m_list, RearrangeTalkLines(Sheet()->GetData(), m_nListType));
    // Remembered so that OnListType can tell a real change from a click on the type already shown.
    m_nShownListType = m_nListType;
}

void CDatesWizard1::OnListType(int listType) {
    m_nListType = listType;
    // Clicking the checked radio button sends idClicked again; leaving here keeps the user's
    // choice.
    if (m_nListType == m_nShownListType) return;
    FillList();
    // The line number counted in the old list and would point at another talk in the new one.
    m_nChosenLine = -1;
    m_pChosen = nullptr;
}

void CDatesWizard1::OnSetActive() {
    // Must come before FillList, which lists the type that is read here.
    Sheet()->GetSelection(m_pChosen, m_nChosenLine, m_nListType);
    FillList();
    // A line of -1 gives no item, so nothing is marked when there is no choice yet.
    if (QListWidgetItem* chosen = m_list->item(m_nChosenLine)) SetLineImage(chosen, RearrangeChosenImage);
    // setChecked does not send idClicked, so restoring the button does not run OnListType and lose
    // the choice.
    if (QAbstractButton* radio = m_types->button(m_nListType)) radio->setChecked(true);
}

void CDatesWizard1::OnDoubleClickLine(int row) {
    ToggleChoice(m_list, m_list->item(row), m_nChosenLine, m_pChosen);
}

bool CDatesWizard1::OnWizardNext() {
    if (!m_pChosen) {
        const int id = m_nListType == RearrangeAwayOnly   ? 12098
                       : m_nListType == RearrangeHomeOnly ? 5004
                                                          : 12096;
        CServices::message(LoadUiString(id), MsgIcon::Error, MsgButtons::Ok, id);
        return false;
    }
    Sheet()->SetSelection(m_pChosen, m_nChosenLine, m_nListType);
    // Proposes the date one week on: a talk on 3 June gets 10 June. Each pass through here
    // replaces the target date held by the sheet.
    Sheet()->SetTargetDate(m_pChosen->Date.date().addDays(7));
    return true;
}

int CDatesWizard1::nextId() const {
    return CDatesWizardSheet::Step2;
}
