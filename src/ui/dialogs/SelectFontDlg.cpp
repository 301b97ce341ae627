/*
 * Lets the user choose a face, a size and a colour, with a live sample. m_font and m_colour hold
 * the current choice: the combo box handlers and setColour update them and repaint the sample,
 * which reads them back through the dialog. SetInitialFont loads a choice and GetSelectedFont
 * copies it out. The lists have to be filled before selectInitial runs, because it looks its
 * entries up in them.
 */
#include "SelectFontDlg.h"

#include "LumevoApp.h"
#include "MyMFCColorButton.h"
#include "StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The dialog's texts, under the ids of the dialog and of the controls they label.
constexpr int CaptionStringId = 172;
constexpr int FaceLabelStringId = 1132;
constexpr int SizeLabelStringId = 1133;
constexpr int ColourLabelStringId = 6142;
constexpr int SampleGroupStringId = 1131;
constexpr int SampleStringId = 12309;
constexpr int SampleMargin = 5;

// The pitch and family a Windows font would report: fixed pitch as "modern",
// serif faces as "roman", the rest as "swiss".
quint8 pitchAndFamilyOf(const QString& family) {
    // The high four bits give the family and the low ones the pitch, as in a Windows LOGFONT.
    // Fixed pitch is tested first and wins over the name.
    if (QFontDatabase::isFixedPitch(family)) return 0x31;
    // The name alone decides. "Noto Serif" counts as serif, while "MS Sans Serif" contains both
    // words and gives 0x22.
    const bool serif = family.contains(QLatin1String("Serif"), Qt::CaseInsensitive) &&
                       !family.contains(QLatin1String("Sans"), Qt::CaseInsensitive);
    return serif ? 0x12 : 0x22;
}

// A text in the interface language; the built-in English without an application.
QString text(int id) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : CStringTable().Load(id);
}

// Draws the sample through an off-screen pixmap, so it never flickers.
class CFontSample : public QWidget {
public:
    // Keeps a reference to the dialog, which must outlive the sample; as its child widget it does.
    CFontSample(const CSelectFontDlg& dialog, QWidget* parent)
        : QWidget(parent), m_dialog(dialog), m_text(text(SampleStringId)) {
        setMinimumSize(220, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPixmap buffer(size());
        {
            // The inner block ends this painter before the pixmap is drawn to the widget.
            QPainter painter(&buffer);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::white);
            // One pixel smaller each way, because the outline is drawn one pixel beyond the
            // rectangle at the right and bottom. The white fill also covers the pixmap, whose
            // contents start out undefined.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            const CLogFont& font = m_dialog.SampleFont();
            painter.setFont(font.ToQFont(CalcFontHeight(font.lfHeight, &buffer, 1.0)));
            painter.setPen(m_dialog.SampleColour());
            painter.drawText(rect().adjusted(SampleMargin, SampleMargin, -SampleMargin, -SampleMargin),
                             Qt::AlignCenter | Qt::TextSingleLine, m_text);
        }
        QPainter(this).drawPixmap(0, 0, buffer);
    }

private:
    const CSelectFontDlg& m_dialog;
    QString m_text;
};
} // namespace

const QList<int>& CSelectFontDlg::Sizes() {
    static const QList<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

CSelectFontDlg::CSelectFontDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(text(CaptionStringId));
    m_faces = new QComboBox(this);
    m_faces->setObjectName(QStringLiteral("faceList"));
    m_sizes = new QComboBox(this);
    m_sizes->setObjectName(QStringLiteral("sizeList"));
    m_colourButton = new CMyMFCColorButton(this);
    m_colourButton->setObjectName(QStringLiteral("colourButton"));
    m_sample = new CFontSample(*this, this);
    m_sample->setObjectName(QStringLiteral("sample"));

    auto* form = new QFormLayout;
    form->addRow(text(FaceLabelStringId), m_faces);
    form->addRow(text(SizeLabelStringId), m_sizes);
    form->addRow(text(ColourLabelStringId), m_colourButton);
    auto* sampleGroup = new QGroupBox(text(SampleGroupStringId), this);
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sampleLayout->addWidget(m_sample);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sampleGroup);
    layout->addWidget(buttons);

    fillFaces();
    for (const int size : Sizes())
        m_sizes->addItem(QString::number(size), size);
    // Runs before the signals are connected; it gives the dialog a valid state even if
    // SetInitialFont is never called.
    selectInitial();

    connect(m_faces, &QComboBox::currentIndexChanged, this, &CSelectFontDlg::onFaceChanged);
    connect(m_sizes, &QComboBox::currentIndexChanged, this, &CSelectFontDlg::onSizeChanged);
    connect(m_colourButton, &CMyMFCColorButton::ColorChanged, this, &CSelectFontDlg::setColour);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CSelectFontDlg::showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &CSelectFontDlg::showHelp);
}

void CSelectFontDlg::fillFaces() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Scalable faces stand in for TrueType ones; each family once.
    QStringList families;
    // A family can be listed without being scalable; such faces are left out.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && !families.contains(family)) families << family;
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        // Names that are equal apart from case fall back to an exact comparison, which keeps their
        // order definite.
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    // The pitch and family byte travels with each entry as item data, so choosing a face later
    // needs no second look at the font database.
    for (const QString& family : families)
        m_faces->addItem(family, int(pitchAndFamilyOf(family)));
    QGuiApplication::restoreOverrideCursor();
}

// Takes over height, pitch and family, and face name; other fields of the given font are not used.
// May be called again to load another choice.
void CSelectFontDlg::SetInitialFont(const CLogFont& font, const QColor& colour) {
    m_font.lfHeight = font.lfHeight;
    m_font.lfPitchAndFamily = font.lfPitchAndFamily;
    m_font.lfFaceName = font.lfFaceName;
    m_colour = colour;
    selectInitial();
}

void CSelectFontDlg::selectInitial() {
    // Selecting from here is not the user's choice: the handlers stay quiet.
    const QSignalBlocker blockFaces(m_faces);
    // Without the blockers, setCurrentIndex would run onSizeChanged and replace the stored height,
    // turning for instance a positive 12 into -12.
    const QSignalBlocker blockSizes(m_sizes);
    const int face = m_faces->findText(m_font.lfFaceName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (face >= 0) {
        m_faces->setCurrentIndex(face);
    } else if (m_faces->count() > 0) {
        // A face that is not installed: the first one listed takes its place.
        m_faces->setCurrentIndex(0);
        // m_font has to be changed by hand here, since the blocked handler will not do it;
        // otherwise the list and the stored face would disagree.
        m_font.lfFaceName = m_faces->itemText(0);
        m_font.lfPitchAndFamily = quint8(m_faces->itemData(0).toInt());
    }
    // Heights are kept negative when chosen here but may arrive with either sign: -12 and 12 both
    // select "12". Widening to 64 bits first keeps the lowest int from overflowing in abs.
    const qint64 points = std::abs(qint64(m_font.lfHeight));
    // A size that is not listed, such as 13, gives index -1: the box shows no selection, and
    // m_font keeps its height until the user picks one.
    m_sizes->setCurrentIndex(m_sizes->findText(QString::number(points), Qt::MatchExactly));
    // Also repaints the sample, which the silenced handlers would otherwise have done.
    setColour(m_colour);
}

// Writes just these three fields, so the rest of the caller's font stays as it was. It gives the
// current choice whether the dialog ended with OK or Cancel, so the caller has to check the result
// first.
void CSelectFontDlg::GetSelectedFont(CLogFont& font, QColor& colour) const {
    font.lfHeight = m_font.lfHeight;
    font.lfPitchAndFamily = m_font.lfPitchAndFamily;
    font.lfFaceName = m_font.lfFaceName;
    colour = m_colour;
}

void CSelectFontDlg::onFaceChanged(int index) {
    // An index of -1 means that nothing is selected; the last face is then kept.
    if (index < 0) return;
    m_font.lfFaceName = m_faces->itemText(index);
    m_font.lfPitchAndFamily = quint8(m_faces->itemData(index).toInt());
    m_sample->update();
}

void CSelectFontDlg::onSizeChanged(int index) {
    if (index < 0) return;
    // Stored as a negative number, the LOGFONT form for a character height: choosing 14 gives -14.
    m_font.lfHeight = -m_sizes->itemData(index).toInt();
    m_sample->update();
}

// Used both for a colour picked with the button and for one set by selectInitial, so the stored
// colour, the button and the sample stay in step.
void CSelectFontDlg::setColour(const QColor& colour) {
    m_colour = colour;
    m_colourButton->SetColor(colour);
    m_sample->update();
}

void CSelectFontDlg::showHelp() {
    if (CLumevoApp* app = AfxGetApp()) app->ShowHelpTopic(QStringLiteral("zvq-font-selection.html"));
}
