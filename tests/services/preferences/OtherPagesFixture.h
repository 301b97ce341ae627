/*
 * Gives the page tests a common way to open the preferences sheet, reach a page by its caption and
 * edit properties as a user would. The show methods open a sheet if there is none and make their
 * page active, and the other helpers then find the page inside that sheet. They therefore need an
 * open sheet, and a test that wants a fresh one resets m_sheet first.
 */
#pragma once
#include "GeneralPageFixture.h"

#include "MFCPropertyGridCtrl.h"
#include "MFCPropertyGridProperty.h"
#include "MFCPropertyGridSpinProperty.h"
#include "OptionsOtherPage.h"
#include "OptionsSummaryPage.h"

#include <QComboBox>
#include <QSpinBox>

// The preferences sheet with its Summary Info and Other Settings pages at hand.
class OtherPagesTest : public GeneralPageTest {
protected:
    // Gives -1 when no page has the caption. Pages are found by caption because their positions
    // are not fixed here.
    int pageIndex(const QString& caption) const {
        for (int i = 0; i < m_sheet->GetPageCount(); ++i)
            if (m_sheet->GetPage(i)->Caption() == caption) return i;
        return -1;
    }
    COptionsOtherPage& showOther() {
        if (!m_sheet) openSheet();
        const int index = pageIndex(QStringLiteral("Other Settings"));
        // EXPECT is used because the fatal ASSERT macros of GoogleTest return without a value and
        // so cannot stand in a function that returns a reference.
        EXPECT_TRUE(m_sheet->SetActivePage(index));
        return *static_cast<COptionsOtherPage*>(m_sheet->GetPage(index));
    }
    COptionsSummaryPage& showSummary() {
        if (!m_sheet) openSheet();
        const int index = pageIndex(QStringLiteral("Summary Info"));
        EXPECT_TRUE(m_sheet->SetActivePage(index));
        return *static_cast<COptionsSummaryPage*>(m_sheet->GetPage(index));
    }
    // Page 0 is General. Moving there makes the page being left store its values.
    void leaveForGeneral() { ASSERT_TRUE(m_sheet->SetActivePage(0)); }

    CMFCPropertyGridProperty* other(COptionsOtherPage::PropertyData data) {
        return m_sheet->findChild<COptionsOtherPage*>()->Property(data);
    }
    // Takes a value through the property's own editor, as the user does.
    void choose(CMFCPropertyGridProperty* property, const QString& text) {
        auto& page = *m_sheet->findChild<COptionsOtherPage*>();
        QWidget* editor = page.Grid()->EditItem(property);
        ASSERT_NE(editor, nullptr) << property->GetName().toStdString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int index = combo->findText(text);
            // findText gives -1 for a text that is not offered. The assertion ends this helper
            // before the index is used, but the calling test runs on.
            ASSERT_GE(index, 0) << text.toStdString();
            combo->setCurrentIndex(index);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setValue(text.toInt());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(text);
        }
        // Ends the edit that EditItem began, so no editor is left open when the test reads the
        // property.
        page.Grid()->EndEditItem();
    }
    QString value(COptionsOtherPage::PropertyData data) { return other(data)->GetValue().toString(); }
    QList<int> numberList(const QString& name) {
        QList<int> numbers;
        // Empty parts are skipped, so double blanks add no entry, but a part that is not a number
        // becomes 0.
        for (const QString& number : textPreference(name).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            numbers << number.toInt();
        return numbers;
    }
};
