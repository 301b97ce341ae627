#pragma once
#include "DialogBase.h"

#include <QDateTime>
#include <QHash>
#include <QString>

class CNameEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

// "New Public Talk" (in modify mode "Modify Public Talk"): one talk's number,
// theme, category, notes, times heard, dates, digital media and exclusion. It
// checks the number and the theme and turns the chosen category description into
// its code; it writes nothing itself. In add mode the caller sets nothing: never
// heard, outline date the first day of this month, not excluded, "Not Specified".
class CNewPublicTalkDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CNewPublicTalkDlg(QWidget* parent = nullptr);

    void SetModifyMode(bool modify) { m_bModifyMode = modify; }
    void SetTalkNumber(unsigned number) { m_nTalkNumber = number; }
    void SetTheme(const QString& theme) { m_strTheme = theme; }
    void SetCategory(const QString& code) { m_strCategory = code; }
    void SetTimesHeard(unsigned times) { m_nTimesHeard = times; }
    void SetLastHeard(const QDateTime& date, bool neverHeard);
    void SetOutlineDate(const QDateTime& date, bool noOutlineDate);
    void SetHasDigitalMedia(bool has) { m_bHasDigitalMedia = has; }
    void SetExclude(bool exclude) { m_bExclude = exclude; }
    void SetExcludeFrom(const QDateTime& date) { m_excludeFrom = date; }

    unsigned GetTalkNumber() const { return m_nTalkNumber; }
    QString GetTheme() const { return m_strTheme; }
    QString GetCategory() const { return m_strCategory; }
    QString GetCategoryDescription() const { return m_strCategoryDescription; }
    unsigned GetTimesHeard() const { return m_nTimesHeard; }
    QDateTime GetLastHeard() const { return m_lastHeard; }
    bool GetNeverHeard() const { return m_bNeverHeard; }
    QDateTime GetOutlineDate() const { return m_outlineDate; }
    bool GetNoOutlineDate() const { return m_bNoOutlineDate; }
    bool GetHasDigitalMedia() const { return m_bHasDigitalMedia; }
    bool GetExclude() const { return m_bExclude; }
    QDateTime GetExcludeFrom() const { return m_excludeFrom; }

    // True when [Public Talk Titles] has a talk of that number; a database error is
    // shown and answers false.
    static bool TalkNumberExists(int talkNumber);

    void accept() override;

    QString m_strNotes;

protected:
    void OnInitDialog() override;

private:
    // Controls to members (false when a number field holds no unsigned whole number,
    // which is then reported), or members to controls.
    bool DoDataExchange(bool save);
    void UpdateDateControls();
    void OnNeverHeardClicked();
    void OnNoOutlineDateClicked();
    void OnExcludeClicked();
    void OnSelchangeCategory();

    unsigned m_nTalkNumber = 0;
    QString m_strTheme;
    int m_nCategoryIndex = -1;
    QString m_strCategory;
    QString m_strCategoryDescription;
    QHash<QString, QString> m_descriptionToCode;
    QHash<QString, QString> m_codeToDescription;
    unsigned m_nTimesHeard = 0;
    QDateTime m_lastHeard;
    bool m_bNeverHeard = true;
    QDateTime m_outlineDate;
    bool m_bNoOutlineDate = false;
    bool m_bHasDigitalMedia = false;
    bool m_bExclude = false;
    QDateTime m_excludeFrom;
    bool m_bModifyMode = false;

    CNameEdit* m_number;
    QComboBox* m_category;
    QLineEdit* m_timesHeard;
    QLineEdit* m_theme;
    QLineEdit* m_notes;
    QCheckBox* m_digitalMedia;
    QDateEdit* m_lastHeardPicker;
    QCheckBox* m_neverHeard;
    QDateEdit* m_outlinePicker;
    QCheckBox* m_noOutlineDate;
    QCheckBox* m_exclude;
    QDateEdit* m_excludeFromPicker;
};
