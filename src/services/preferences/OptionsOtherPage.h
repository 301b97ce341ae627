#pragma once
#include "MFCPropertyPage.h"
#include "OtherSettings.h"

#include <QColor>
#include <QList>
#include <array>

class CLumevoApp;
class CMFCPropertyGridCtrl;
class CMFCPropertyGridEditProperty;
class CMFCPropertyGridProperty;

// The "Other Settings" page of the preferences: one property grid with the text
// colours, duplicate detection, the user's labels and the start-up checks. It
// is rebuilt from storage whenever it is shown and stores whenever it is left.
class COptionsOtherPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    // The properties' data numbers.
    enum PropertyData : quintptr {
        PerformCheck = 0,
        CombinedCheck = 1,
        HomeDuration = 2,
        AwayDuration = 3,
        TalkDuration = 4,
        HomeInterval = 5,
        AwayInterval = 6,
        TalkInterval = 7,
        NormalText = 8,
        CommentText = 9,
        ErrorText = 10,
        KeywordText = 11,
        FunctionText = 12,
        VariableText = 13,
        AssignedText = 14,
        FavouriteText = 15,
        MinisterialServant = 16,
        HomeTalkCheck = 17,
        LocalSpeakers = 18,
        TalkNumberCheck = 19,
        NumberOfMeetings = 20,
        PropertyCount = 21,
        LabelData = 100
    };

    explicit COptionsOtherPage(CLumevoApp& app, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool OnKillActive() override;

    CMFCPropertyGridCtrl* Grid() const { return m_grid; }
    // The property of a data number; null before the first activation.
    CMFCPropertyGridProperty* Property(PropertyData data) const { return m_properties[size_t(data)]; }
    // The label property of a group ("CongMem", "CoordMem", "SpeakerMem") and key
    // index (0-4 the memos, 5 Notes), or of a custom duty label (0-5).
    CMFCPropertyGridEditProperty* MemoLabelProperty(int group, int key) const {
        return m_memoLabels[size_t(group)][size_t(key)];
    }
    CMFCPropertyGridEditProperty* OtherLabelProperty(int index) const { return m_otherLabels[size_t(index)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildGrid();
    void applyEnableRules();
    void onPropertyChanged(CMFCPropertyGridProperty* property);
    void applyDuration(PropertyData duration, PropertyData interval);
    COtherSettings readBack() const;
    bool isChecked(PropertyData data) const;
    int numberOf(PropertyData data) const;

    CLumevoApp& m_app;
    QList<QColor> m_palette;
    CMFCPropertyGridCtrl* m_grid;
    std::array<CMFCPropertyGridProperty*, PropertyCount> m_properties{};
    std::array<std::array<CMFCPropertyGridEditProperty*, COtherSettings::MemoKeyCount>, 3> m_memoLabels{};
    std::array<CMFCPropertyGridEditProperty*, 6> m_otherLabels{};
};
