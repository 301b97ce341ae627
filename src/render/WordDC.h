#pragma once
#include "DCWrapper.h"
#include "LogFont.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class CAutoWord;
class CTextSnippet;

// The Word target of the report layout: it has no painter, so nothing is drawn
// or measured here; the structure of each line (its text and tab items, line
// ends, separators, page breaks, alignment and spacing) becomes paragraphs of
// one Word document, written to the path when the target is destroyed.
class CWordDC : public CDCWrapper {
public:
    CWordDC(const QString& path, bool quiet);
    ~CWordDC() override;

    // Printer, paper and orientation from the application's printer settings.
    void SetPageSetup();
    void ReadDisplayPreference();
    // The title in the page header, the page numbers in the page footer.
    void SetTitle(const QString& title, const CLogFont* font, quint32 colour);
    void AddFooter(const CLogFont* font, quint32 colour);

    QFont CreateFont(const CLogFont& font, double scale) override;
    void AddItem(const CLineItem* item) override;
    void EndLine(const QString& lineText) override;
    void AddPageBreak() override;
    void AddSeparator(quint8 style, quint8 widthPercent, quint32 colour, quint32 bannerColour) override;
    void SetAlignment(int alignment) override;
    void SetBannerColour(quint32 colour) override;
    void SetLineSpacing(unsigned tenths) override;
    void SetTabPitch(double percent) override;

    // The natural size of an image file in millimetres at the screen's
    // resolution; 1 x 1 when it cannot be loaded.
    static QSizeF GetImageSizeMm(const QString& path);
    // Word's separator line style and width (eighths of a point) for the flags
    // of a SEPARATOR command.
    static int SeparatorLineStyle(quint8 style);
    static int SeparatorLineWidth(quint8 style);

    int GetAlignment() const { return m_nAlignment; }
    // The document writer, for the export's own calls; none when closed.
    CAutoWord* GetWord() const { return m_pWord.get(); }

private:
    void ConvertRelativeTabs();
    void ApplyLineTabStops();
    void OrderTabGroups();
    void WriteLine();
    void WriteSnippet(const CTextSnippet& snippet);
    void WritePicture(const CTextSnippet& snippet);
    // A text item in front of the line, in the font of the line's first text.
    std::unique_ptr<CTextSnippet> MakeLeadingText(const QString& text) const;
    void ClearItems() { m_items.clear(); }

    int m_nAlignment = 0;
    std::vector<std::unique_ptr<CLineItem>> m_items;
    std::unique_ptr<CAutoWord> m_pWord;
};
