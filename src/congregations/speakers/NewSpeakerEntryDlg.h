#pragma once
#include "CongregationRecord.h"
#include "DialogBase.h"
#include "SpeakerRecords.h"
#include "SpeakerTalkChoices.h"
#include "TalkThemes.h"

#include <QColor>
#include <QPoint>
#include <QStringList>

class CGridCtrl;
class CNameEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "New Speaker Entry": a speaker's name, marks, notes, memos and the talks he
// offers with his favourites. Talks are chosen on a grid of every talk number
// (left click assigns, right click makes a favourite) or typed as a list such
// as "1, 5, *10, 50" and applied with "Update Grid". It writes nothing; the
// caller reads the results after OK and changes the favourites map.
class CNewSpeakerEntryDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int TalkColumns = 10;
    static constexpr int MemoLength = 50;

    explicit CNewSpeakerEntryDlg(QWidget* parent = nullptr);

    // Before the dialog is shown.
    void SetAwaySpeakerEnabled(bool enabled) { m_bAwaySpeakerEnabled = enabled; }
    // Name, notes, memos, marks, and his talks with their favourite flags.
    void SetSpeaker(const CCongregationSpeakerRecord& speaker);
    void SetTalks(const QStringList& talks, const QStringList& favourites);

    // After OK.
    QString GetSpeaker() const { return m_strSpeaker; }
    QString GetNotes() const { return m_strNotes; }
    QString GetMemo(int index) const { return index >= 0 && index < 5 ? m_strMemos[index] : QString(); }
    bool IsAwaySpeaker() const { return m_bAwaySpeaker; }
    bool IsMinisterialServant() const { return m_bMinisterialServant; }
    void GetAddedTalks(QStringList& talks) const { talks = m_choices.GetAddedTalks(); }
    void GetRemovedTalks(QStringList& talks) const { talks = m_choices.GetRemovedTalks(); }
    SpeakerFavourites& GetFavourites() { return m_choices.GetFavourites(); }
    // The speaker's values as the speaker records write them.
    CSpeakerEntry GetEntry() const;

    void accept() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void CreateExcludedTalksGrid();
    void CreateTalkGrid();
    void ShowCell(int cell);
    QString BuildTalkNumbersText();
    void ShowTalkInfo(const QString& talkNumber);
    void ShowTalkInfoAtCaret(int position);
    void OnChangeSpeaker();
    void OnChangeTalkNumbers();
    void OnUpdateGrid();
    void OnTalkGridClick(int row, int column);
    void OnTalkGridRightClick(int row, int column);
    void OnTalkGridHover(int row, int column);
    bool RefusedWhileTyped();
    bool CheckTypedList();

    bool m_bAwaySpeakerEnabled = false;
    QString m_strSpeaker;
    QString m_strNotes;
    QString m_strMemos[5];
    bool m_bAwaySpeaker = false;
    bool m_bMinisterialServant = false;
    CSpeakerTalkChoices m_choices;
    TalkThemeMap m_mapTalkThemes;
    QColor m_highlight;
    QColor m_highlightText;
    QPoint m_lastMouse{-1, -1};

    CNameEdit* m_speaker;
    QCheckBox* m_awaySpeaker;
    QCheckBox* m_ministerialServant;
    QLabel* m_notesLabel;
    QLineEdit* m_notes;
    QLabel* m_memoLabels[5];
    QLineEdit* m_memos[5];
    CGridCtrl* m_talkGrid;
    CGridCtrl* m_excludedGrid;
    QLineEdit* m_talkNumbers;
    QPushButton* m_updateGrid;
    QLabel* m_talkInfo;
    QPushButton* m_ok;
};
