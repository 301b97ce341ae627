#pragma once
#include "ControlPanelBaseDlg.h"
#include "FontCommandTexts.h"

class CMyMFCColorButton;
class QButtonGroup;
class QCheckBox;
class QLabel;

// "Change Font": the text attributes in force at a line, written as up to five lines
// (FONT, COLOUR, BANNER, HIGHLIGHT, ALIGN) that hold only what differs.
class CControlPanelFontDlg : public CControlPanelBaseDlg {
    Q_OBJECT
public:
    explicit CControlPanelFontDlg(QWidget* parent = nullptr);

    // The attributes in force; alignment flags 1 left, 2 centre, 4 right.
    void SetCurrentFont(const CLogFont& font, int size, int alignment, quint32 textColour,
                        quint32 bannerColour, quint32 highlightColour);
    // Each against the attributes in force before the line.
    void GetFontCommand(QString& text, const CLogFont& current, int currentSize) const;
    void GetColourCommand(QString& text, quint32 current) const;
    void GetBannerCommand(QString& text, quint32 current) const;
    void GetHighlightCommand(QString& text, quint32 current) const;
    void GetAlignCommand(QString& text, int currentFlags) const;
    // The several lines are taken through the builders above.
    void GetScriptCommand(QString& text) override { text.clear(); }

    const FontCommandTexts::FontChoice& Choice() const { return m_choice; }

protected:
    void OnInitDialog() override;
    bool ReadControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFontList();
    void FillSizeList();
    void FontChosen(int index);
    void SizeChosen(int index);
    void ReadChecks();
    void PaintSample();

    FontCommandTexts::FontChoice m_choice;
    QString m_strCustom;
    int m_lastFontIndex = -1;
    int m_lastSizeIndex = -1;

    QComboBox* m_fonts;
    QComboBox* m_sizes;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QButtonGroup* m_alignment;
    CMyMFCColorButton* m_textColour;
    CMyMFCColorButton* m_bannerColour;
    CMyMFCColorButton* m_highlightColour;
    QLabel* m_sample;
};
