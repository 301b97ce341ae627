#pragma once
#include "ReportSetupPage.h"
#include "ScheduleSettings.h"

class CLumevoApp;
class CMyMFCColorButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPainter;

// The Home Talks setup page: the period, the columns, the away talks, the
// highlighting of tentative assignments, the row colours and the heading texts.
class CScheduleSetupPage : public CReportSetupPage {
    Q_OBJECT
public:
    explicit CScheduleSetupPage(CLumevoApp& app, QWidget* parent = nullptr);

    void CreateSetup(std::unique_ptr<CReportSetup>& out) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    void LoadSettings() { m_settings.LoadSettings(); }
    void SaveSettings() const { m_settings.SaveSettings(); }
    void UpdateSetup() const { m_settings.UpdateSetup(m_setup); }
    void UpdateControls();
    const CScheduleSettings& Settings() const { return m_settings; }

    // Nothing without a painter.
    static void PaintColourSwatch(QPainter* painter, quint32 colour, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnStartDateChange();
    void OnEndDateChange();
    void OnDisplayAll();
    void OnIncludeAwayTalks();
    void OnHighlightTentative();
    void OnSelectEvenRowColour();
    void OnSelectOddRowColour();
    void OnHeadingTextChange();
    void OnSelchangeHeading();
    void ReadControls();
    void WriteControls();
    QRect SwatchRect(const QLabel* swatch) const;

    CLumevoApp& m_app;
    CScheduleSettings m_settings;
    CScheduleSetup* m_setup = nullptr; // owned by the wizard, then by the document
    int m_shownHeading = 0;
    // What the pickers were given, so that an invalid stored date the user left alone stays invalid.
    QDate m_shownStart;
    QDate m_shownEnd;
    QDateEdit* m_startDate;
    QDateEdit* m_endDate;
    QCheckBox* m_displayAll;
    QCheckBox* m_horzGrid;
    QCheckBox* m_vertGrid;
    QCheckBox* m_chairmen;
    QCheckBox* m_interpreter;
    QCheckBox* m_hospitality;
    QCheckBox* m_conductor;
    QCheckBox* m_readers;
    QCheckBox* m_talkNumbers;
    QCheckBox* m_customAssignment;
    QCheckBox* m_awayTalks;
    CMyMFCColorButton* m_awayColour;
    QCheckBox* m_highlightTentative;
    QLabel* m_tentativeColourLabel;
    CMyMFCColorButton* m_tentativeColour;
    QComboBox* m_heading;
    QLineEdit* m_headingText;
    QLabel* m_evenSwatch;
    QLabel* m_oddSwatch;
};
