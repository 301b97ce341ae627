/*
 * Edits one set of text attributes, held in m_choice, and turns it into separate script lines.
 * SetCurrentFont loads the attributes before the dialog opens, and OnInitDialog fills the lists
 * and moves the controls to match. From then on the handlers write each user action into m_choice
 * and request a repaint of the sample, which the event filter draws from the same m_choice.
 * ReadControls adds the texts and the size shown in the two lists, so the font line should be
 * built after it has run. The Get...Command methods compare m_choice with the attributes the
 * caller passes in.
 */
#include "ControlPanelFontDlg.h"

#include "MyMFCColorButton.h"
#include "UiText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Text with this id is the first entry of both lists and stands for a value that the list does not
// hold.
constexpr int CustomId = 12316;
// Kept as item data of fixed-pitch families and copied to lfPitchAndFamily when such a family is
// selected.
constexpr quint8 FixedPitchModern = 0x31;
constexpr int SampleInset = 5;
// A size missing here, such as 13, is shown by the custom entry and cannot be picked from the
// list.
const int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
} // namespace

// Builds the controls and connections but leaves both lists empty, since OnInitDialog fills them
// on opening.
CControlPanelFontDlg::CControlPanelFontDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-change-font.html")),
      m_strCustom(LoadUiString(CustomId)), m_fonts(new QComboBox(this)), m_sizes(new QComboBox(this)),
      m_bold(new QCheckBox(QStringLiteral("Bold"), this)),
      m_italic(new QCheckBox(QStringLiteral("Italic"), this)),
      m_underline(new QCheckBox(QStringLiteral("Underlined"), this)), m_alignment(new QButtonGroup(this)),
      m_textColour(new CMyMFCColorButton(this)), m_bannerColour(new CMyMFCColorButton(this)),
      m_highlightColour(new CMyMFCColorButton(this)), m_sample(new QLabel(this)) {
    setObjectName(QStringLiteral("ControlPanelFontDlg"));
    setWindowTitle(QStringLiteral("Change Font"));
    m_fonts->setObjectName(QStringLiteral("fonts"));
    m_sizes->setObjectName(QStringLiteral("sizes"));
    m_bold->setObjectName(QStringLiteral("bold"));
    m_italic->setObjectName(QStringLiteral("italic"));
    m_underline->setObjectName(QStringLiteral("underline"));
    m_textColour->setObjectName(QStringLiteral("textColour"));
    m_bannerColour->setObjectName(QStringLiteral("bannerColour"));
    m_highlightColour->setObjectName(QStringLiteral("highlightColour"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setMinimumSize(300, 90);
    // The sample is a plain label; this filter lets the dialog paint it in eventFilter without a
    // label subclass.
    m_sample->installEventFilter(this);
    auto* alignRow = new QHBoxLayout;
    const char* const alignNames[] = {"left", "centre", "right"};
    const char* const alignLabels[] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(alignLabels[i]), this);
        button->setObjectName(QString::fromLatin1(alignNames[i]));
        // The button ids 0, 1 and 2 are the values of m_choice.alignment, so the order of the
        // names must match PaintSample and AlignCommand.
        m_alignment->addButton(button, i);
        alignRow->addWidget(button);
    }
    alignRow->addStretch();

    auto* grid = new QGridLayout;
    auto* fontLabel = new QLabel(QStringLiteral("Font:"), this);
    fontLabel->setBuddy(m_fonts);
    auto* sizeLabel = new QLabel(QStringLiteral("Size:"), this);
    sizeLabel->setBuddy(m_sizes);
    grid->addWidget(fontLabel, 0, 0);
    grid->addWidget(m_fonts, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(m_sizes, 0, 3);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_bold);
    checks->addWidget(m_italic);
    checks->addWidget(m_underline);
    checks->addStretch();
    grid->addLayout(checks, 1, 0, 1, 4);
    grid->addLayout(alignRow, 2, 0, 1, 4);
    auto* colours = new QHBoxLayout;
    const std::pair<const char*, CMyMFCColorButton*> colourButtons[] = {
        {"Colour", m_textColour}, {"Highlight", m_highlightColour}, {"Banner", m_bannerColour}};
    for (const auto& [label, button] : colourButtons) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setBuddy(button);
        colours->addWidget(caption);
        colours->addWidget(button);
    }
    colours->addStretch();
    grid->addLayout(colours, 3, 0, 1, 4);
    grid->addWidget(m_sample, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeButtons());
    setMinimumWidth(460);

    // Qt emits activated for the user's choices and not for setCurrentIndex, so the handlers can
    // put an index back without calling themselves.
    connect(m_fonts, &QComboBox::activated, this, &CControlPanelFontDlg::FontChosen);
    connect(m_sizes, &QComboBox::activated, this, &CControlPanelFontDlg::SizeChosen);
    // Unlike activated, toggled also fires when code sets a box, which is why OnInitDialog blocks
    // these signals.
    for (QCheckBox* box : {m_bold, m_italic, m_underline})
        connect(box, &QCheckBox::toggled, this, &CControlPanelFontDlg::ReadChecks);
    connect(m_alignment, &QButtonGroup::idClicked, this, &CControlPanelFontDlg::ReadChecks);
    // The three colour handlers store straight into m_choice, so neither ReadChecks nor
    // ReadControls has to read the colour buttons.
    connect(m_textColour, &CMyMFCColorButton::ColorChanged, this, [this](const QColor& colour) {
        m_choice.textColour = StoredFromColor(colour);
        m_sample->update();
    });
    connect(m_bannerColour, &CMyMFCColorButton::ColorChanged, this, [this](const QColor& colour) {
        m_choice.bannerColour = StoredFromColor(colour);
        m_sample->update();
    });
    connect(m_highlightColour, &CMyMFCColorButton::ColorChanged, this, [this](const QColor& colour) {
        m_choice.highlightColour = StoredFromColor(colour);
        m_sample->update();
    });
}

void CControlPanelFontDlg::SetCurrentFont(const CLogFont& font, int size, int alignment, quint32 textColour,
                                          quint32 bannerColour, quint32 highlightColour) {
    m_choice.font = font;
    // The height is positive here but negative after SizeChosen: opening with 12 gives 12,
    // choosing 14 gives -14. PaintSample therefore takes the absolute value.
    m_choice.font.lfHeight = size;
    m_choice.size = size;
    m_choice.sizeText = QString::number(size);
    const int choice = FontCommandTexts::AlignmentFromFlag(alignment);
    // A negative result means that the flag has no matching button, and the alignment already held
    // stays.
    if (choice >= 0) m_choice.alignment = choice;
    m_choice.textColour = textColour;
    m_choice.bannerColour = bannerColour;
    m_choice.highlightColour = highlightColour;
    SetUpdateMode(true);
}

void CControlPanelFontDlg::FillFontList() {
    QStringList seen;
    const QSignalBlocker blocker(m_fonts);
    m_fonts->clear();
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families) {
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family)) continue;
        // Face names are cut to the length a CLogFont can hold. Two families that agree up to that
        // length become one entry, and the first in sorted order supplies the pitch.
        const QString name = family.left(CLogFont::MaxFaceNameLength);
        if (seen.contains(name, Qt::CaseInsensitive)) continue;
        seen << name;
        m_fonts->addItem(name, QFontDatabase::isFixedPitch(family) ? FixedPitchModern
                                                                   : CLogFont::DefaultPitchAndFamily);
    }
    // Added after the sorted names so that it stays on top. Its data of -1 marks it as no real
    // font.
    m_fonts->insertItem(0, m_strCustom, -1);
}

void CControlPanelFontDlg::FillSizeList() {
    const QSignalBlocker blocker(m_sizes);
    m_sizes->clear();
    for (int size : Sizes)
        m_sizes->addItem(QString::number(size), size);
    // The data of -1 lets ReadControls tell this entry from a real size, whose data is positive.
    m_sizes->insertItem(0, m_strCustom, -1);
}

// Both lists must be filled before the lookups below, which turn the stored face name and size
// into list positions.
void CControlPanelFontDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    for (CMyMFCColorButton* button : {m_textColour, m_bannerColour, m_highlightColour})
        button->ReapplyPalette();
    FillFontList();
    FillSizeList();
    {
        const QSignalBlocker fonts(m_fonts);
        const QSignalBlocker sizes(m_sizes);
        // This match ignores case. A font that is not installed gives -1, which leaves the box
        // without a selection and keeps the stored pitch.
        const int font = m_fonts->findText(m_choice.font.lfFaceName, Qt::MatchFixedString);
        m_fonts->setCurrentIndex(font);
        if (font >= 0) m_choice.font.lfPitchAndFamily = quint8(m_fonts->itemData(font).toInt());
        const int size = m_sizes->findText(QString::number(m_choice.size), Qt::MatchFixedString);
        m_sizes->setCurrentIndex(size >= 0 ? size : 0);
    }
    // The starting positions are where FontChosen and SizeChosen return to if the custom entry is
    // picked first.
    m_lastFontIndex = m_fonts->currentIndex();
    m_lastSizeIndex = m_sizes->currentIndex();
    {
        // ReadChecks reads all the boxes and the alignment at once. Without the blockers, checking
        // Bold would run it while the other controls still show their old state, and a stored
        // italic or right alignment would be lost.
        const QSignalBlocker bold(m_bold);
        const QSignalBlocker italic(m_italic);
        const QSignalBlocker underline(m_underline);
        m_bold->setChecked(m_choice.font.lfWeight == 700);
        m_italic->setChecked(m_choice.font.lfItalic);
        m_underline->setChecked(m_choice.font.lfUnderline);
    }
    // The alignment must be 0, 1 or 2 here, because button() returns null for an unknown id.
    m_alignment->button(m_choice.alignment)->setChecked(true);
    m_textColour->SetColor(ColorFromStored(m_choice.textColour));
    m_bannerColour->SetColor(ColorFromStored(m_choice.bannerColour));
    m_highlightColour->SetColor(ColorFromStored(m_choice.highlightColour));
    // Brings the stored texts in line with what is shown: for size 13, sizeText becomes the custom
    // text while size stays 13.
    ReadControls();
}

void CControlPanelFontDlg::FontChosen(int index) {
    if (index < 0) return;
    // The custom entry is a label and not a choice, so picking it restores the previous position
    // and changes nothing else.
    if (m_fonts->itemText(index).contains(m_strCustom)) {
        m_fonts->setCurrentIndex(m_lastFontIndex);
        return;
    }
    m_lastFontIndex = index;
    m_choice.font.lfFaceName = m_fonts->itemText(index).left(CLogFont::MaxFaceNameLength);
    m_choice.font.lfPitchAndFamily = quint8(m_fonts->itemData(index).toInt());
    m_sample->update();
}

void CControlPanelFontDlg::SizeChosen(int index) {
    if (index < 0) return;
    if (m_sizes->itemText(index).contains(m_strCustom)) {
        m_sizes->setCurrentIndex(m_lastSizeIndex);
        return;
    }
    m_lastSizeIndex = index;
    // The new size goes to lfHeight at once for the sample; m_choice.size follows in ReadControls.
    m_choice.font.lfHeight = -m_sizes->itemData(index).toInt();
    m_sample->update();
}

void CControlPanelFontDlg::ReadChecks() {
    m_choice.font.lfWeight = m_bold->isChecked() ? 700 : 400;
    m_choice.font.lfItalic = m_italic->isChecked();
    m_choice.font.lfUnderline = m_underline->isChecked();
    // checkedId() is -1 when no button is checked, which counts as left.
    m_choice.alignment = std::max(0, m_alignment->checkedId());
    m_sample->update();
}

// Nothing here can be refused, so the result is true in every case.
bool CControlPanelFontDlg::ReadControls() {
    ReadChecks();
    const int font = m_fonts->currentIndex();
    m_choice.fontText = font >= 0 ? m_fonts->itemText(font) : QString();
    const int size = m_sizes->currentIndex();
    m_choice.sizeText = size >= 0 ? m_sizes->itemText(size) : m_strCustom;
    // The custom entry fails this test, so a size outside the list survives unchanged.
    if (size >= 0 && m_sizes->itemData(size).toInt() > 0) m_choice.size = m_sizes->itemData(size).toInt();
    return true;
}

// Returning true keeps the label from painting over the sample. Qt allows a painter on a widget
// just during its paint event, so PaintSample must be called from here.
bool CControlPanelFontDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sample && event->type() == QEvent::Paint) {
        PaintSample();
        return true;
    }
    return CControlPanelBaseDlg::eventFilter(watched, event);
}

void CControlPanelFontDlg::PaintSample() {
    // Drawn off-screen first, as the report draws, then copied.
    QImage image(m_sample->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the margin outside the frame needs a fill too.
    image.fill(palette().window().color());
    {
        QPainter painter(&image);
        // At the minimum size of 300 by 90 the frame is 290 by 80, and the text area inside it 280
        // by 70.
        const QRect inner = image.rect().adjusted(SampleInset, SampleInset, -SampleInset, -SampleInset);
        painter.setPen(Qt::black);
        painter.setBrush(ColorFromStored(m_choice.bannerColour));
        painter.drawRect(inner);
        // A height of zero falls back to the stored size.
        const int size =
            std::abs(m_choice.font.lfHeight) > 0 ? std::abs(m_choice.font.lfHeight) : m_choice.size;
        painter.setFont(m_choice.font.ToQFont(CalcFontHeight(size, &image, 1.0)));
        const QRect textArea = inner.adjusted(SampleInset, SampleInset, -SampleInset, -SampleInset);
        const Qt::Alignment horizontal = m_choice.alignment == 1   ? Qt::AlignHCenter
                                         : m_choice.alignment == 2 ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
        const QString word = QStringLiteral("Sample");
        // Measured after setFont, since the bounds depend on the font. The highlight then covers
        // the word alone, on top of the banner and beneath the text.
        QRect bounds =
            painter.boundingRect(textArea, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, word);
        painter.fillRect(bounds, ColorFromStored(m_choice.highlightColour));
        painter.setPen(ColorFromStored(m_choice.textColour));
        painter.drawText(textArea, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, word);
    }
    // The block above has ended the image's painter, so the drawing is complete before it is
    // copied.
    QPainter screen(m_sample);
    screen.drawImage(0, 0, image);
}

// The custom text goes along because sizeText equals it when the size in force is not in the list.
void CControlPanelFontDlg::GetFontCommand(QString& text, const CLogFont& current, int currentSize) const {
    text = FontCommandTexts::FontCommand(m_choice, m_strCustom, current, currentSize);
}

void CControlPanelFontDlg::GetColourCommand(QString& text, quint32 current) const {
    text = FontCommandTexts::ColourCommand(QStringLiteral("COLOUR "), m_choice.textColour, current);
}

void CControlPanelFontDlg::GetBannerCommand(QString& text, quint32 current) const {
    text = FontCommandTexts::ColourCommand(QStringLiteral("BANNER "), m_choice.bannerColour, current);
}

void CControlPanelFontDlg::GetHighlightCommand(QString& text, quint32 current) const {
    text = FontCommandTexts::ColourCommand(QStringLiteral("HIGHLIGHT "), m_choice.highlightColour, current);
}

// The two arguments use different scales: the choice counts 0 to 2, the flags are 1, 2 and 4.
void CControlPanelFontDlg::GetAlignCommand(QString& text, int currentFlags) const {
    text = FontCommandTexts::AlignCommand(m_choice.alignment, currentFlags);
}
