/*
 * Builds the general preferences page and moves its values between the widgets, a settings copy
 * and the application object. The constructor loads fonts, settings and database language before
 * fillControls() shows them; readBack() takes the widget values the other way. Signals lead to
 * applyEnableRules(), which works out afresh which controls can be used, and to small handlers
 * that keep the date list, format text and sample in step. OnOK() saves the settings and then the
 * fonts if they were changed. Choosing a working folder saves at once instead, because a restart
 * follows.
 */
#include "OptionsGeneralPage.h"

#include "ComboFill.h"
#include "FormatUtility.h"
#include "LabelSettings.h"
#include "LanguageTable.h"
#include "LumevoApp.h"
#include "ReportDocuments.h"
#include "SelectFontDlg.h"
#include "Services.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Element i belongs to duty box 7 + i, whose caption OnSetActive() looks up with this number as
// the default.
constexpr int kDutyLabelDefaults[3] = {5085, 4, 5142}; // "Miscellaneous #1" to "#3"
// The background mode is added to this number, so mode 2 loads text 5020 and the five texts must
// stay consecutive.
constexpr int kFirstBackgroundText = 5018;             // "Do not show background" and the four after it
constexpr int kUserDefined = 12377;
constexpr int kSampleFormat = 12609;  // "Sample: %s"
constexpr int kRestartNotice = 12186; // "The program will now close down and restart ..."

// Captions of the first seven duty boxes, in the order of CGeneralSettings::DutyValueNames(). The
// boxes after them have names the user can change.
const char* const kDutyCaptions[7] = {
    "Host", "Co-host", "Chairman", "Interpreter", "Hospitality", "Watchtower Conductor", "Watchtower Reader"};

QCheckBox* checkBox(const QString& objectName, const QString& text) {
    auto* box = new QCheckBox(text);
    box->setObjectName(objectName);
    return box;
}

// The settings keep flags as numbers, so a box comes back as exactly 1 or 0 even if another
// nonzero value was loaded into it.
int checked(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}
} // namespace

CFontSamplePreview::CFontSamplePreview(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 56);
}

// Only stores the values and requests a repaint; the drawing happens later, when paintEvent()
// calls Render().
void CFontSamplePreview::SetFont(const CLogFont& font, const QColor& colour) {
    m_font = font;
    m_colour = colour;
    update();
}

// Draws into an image of the widget's size instead of onto the widget, so the picture can also be
// had without a paint event.
QImage CFontSamplePreview::Render() const {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().window().color());
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::white);
    // A one-pixel outline reaches one pixel past the rectangle's width and height. At 160 pixels
    // wide the rectangle is therefore 159, and the right edge still falls on the last column.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    // The font height is worked out against the image, since that is the device the text is drawn
    // on.
    painter.setFont(m_font.ToQFont(CalcFontHeight(m_font.lfHeight, &image, 1.0)));
    painter.setPen(m_colour);
    painter.drawText(image.rect().adjusted(5, 5, -5, -5), Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("Sample"));
    return image;
}

void CFontSamplePreview::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, Render());
}

// fillControls() reads the fonts, settings and language, so these are loaded first. The closing
// applyEnableRules() is needed because a box whose value equals its initial state sends no signal
// while being filled.
COptionsGeneralPage::COptionsGeneralPage(CLumevoApp& app, QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("General"), QStringLiteral("zvq-preferences.html"), parent),
      m_app(app) {
    setObjectName(QStringLiteral("OptionsGeneralPage"));
    buildControls();
    m_app.GetReportFont(0, m_fonts[0], m_colours[0]);
    m_app.GetReportFont(1, m_fonts[1], m_colours[1]);
    m_settings.Load(m_app);
    m_language = m_app.GetDatabaseLanguage();
    fillControls();
    applyEnableRules();
}

// The signals are connected at the end, when the widgets the handlers touch exist. They are
// already live when fillControls() runs, so filling the page can call handlers too.
void COptionsGeneralPage::buildControls() {
    // General settings.
    m_reuseCong = checkBox(QStringLiteral("ReuseCong"), QStringLiteral("&Remember last congregation chosen"));
    m_speakerTalksFirst = checkBox(QStringLiteral("SpeakerTalksFirst"),
                                   QStringLiteral("Display Speaker Talks first in assignments picklist"));
    m_displayWordDocs = checkBox(
        QStringLiteral("DisplayWordDocs"),
        QStringLiteral("Automatically leave reports that are exported to Word visible and ready to edit"));
    m_customTime = checkBox(QStringLiteral("CustomTimeFormat"),
                            QStringLiteral("Show times on all reports using custom format"));
    m_timeFormat = new QLineEdit;
    m_timeFormat->setObjectName(QStringLiteral("CustomTimeFormatString"));
    m_disableCompact = checkBox(QStringLiteral("DisableCompact"),
                                QStringLiteral("Disable automatic compacting of the database"));
    m_compactDelay = checkBox(QStringLiteral("CompactTimeDelay"),
                              QStringLiteral("Use time delay during database compacting"));
    m_resetCopies =
        checkBox(QStringLiteral("ResetPrinterCopies"),
                 QStringLiteral("Reset number of printer copies to one when the program shuts down"));
    auto* general = new QGroupBox(QStringLiteral("General settings:"));
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(m_reuseCong);
    generalLayout->addWidget(m_speakerTalksFirst);
    generalLayout->addWidget(m_displayWordDocs);
    generalLayout->addWidget(m_customTime);
    auto* timeRow = new QHBoxLayout;
    timeRow->addSpacing(20);
    timeRow->addWidget(m_timeFormat);
    generalLayout->addLayout(timeRow);
    generalLayout->addWidget(m_disableCompact);
    generalLayout->addWidget(m_compactDelay);
    generalLayout->addWidget(m_resetCopies);
    // The Access platform, kept for its value only.
    auto* accessLabel = new QLabel(QStringLiteral("Microsoft Access (or Runtime):"));
    accessLabel->setObjectName(QStringLiteral("accessLabel"));
    m_accessCombo = new QComboBox;
    m_accessCombo->setObjectName(QStringLiteral("AccessBitMode"));
    m_accessCombo->addItem(QStringLiteral("32 Bit"));
    m_accessCombo->addItem(QStringLiteral("Any CPU"));
    // Although hidden, the list is still filled and read back, so the stored value survives a
    // save.
    accessLabel->hide();
    m_accessCombo->hide();
    generalLayout->addWidget(accessLabel);
    generalLayout->addWidget(m_accessCombo);

    // The duties that start on none.
    auto* duties =
        new QGroupBox(QStringLiteral("Default these options to <NONE> on the home talk dialogue:"));
    auto* dutiesLayout = new QGridLayout(duties);
    for (int i = 0; i < CGeneralSettings::DutyCount; ++i) {
        // The box is named after its settings value. From box 7 on the text stays empty until
        // OnSetActive() fetches the current custom name.
        QCheckBox* box = checkBox(CGeneralSettings::DutyValueNames()[i],
                                  i < 7 ? QString::fromLatin1(kDutyCaptions[i]) : QString());
        m_duties << box;
        // Five boxes go in each column, filled downwards: box 7 lands in row 2 of column 1.
        dutiesLayout->addWidget(box, i % 5, i / 5);
    }

    // Date format.
    m_customDate = checkBox(QStringLiteral("CustomDateFormat"),
                            QStringLiteral("Show dates on all reports using custom format"));
    m_dateCombo = new QComboBox;
    m_dateCombo->setObjectName(QStringLiteral("dateFormatList"));
    m_dateFormat = new QLineEdit;
    m_dateFormat->setObjectName(QStringLiteral("CustomDateFormatString"));
    m_dateSample = new QLabel;
    m_dateSample->setObjectName(QStringLiteral("dateSample"));
    m_applyLanguageDates = checkBox(QStringLiteral("ApplyMDBLangDateTime"),
                                    QStringLiteral("Use this language for custom dates on reports"));
    auto* date = new QGroupBox(QStringLiteral("Date Format:"));
    auto* dateLayout = new QGridLayout(date);
    dateLayout->addWidget(m_customDate, 0, 0, 1, 2);
    dateLayout->addWidget(m_dateCombo, 1, 0);
    dateLayout->addWidget(m_dateFormat, 1, 1);
    dateLayout->addWidget(m_dateSample, 2, 0, 1, 2);

    // Database language.
    m_languageCombo = new QComboBox;
    m_languageCombo->setObjectName(QStringLiteral("databaseLanguage"));
    auto* language = new QGroupBox(QStringLiteral("Database language:"));
    auto* languageLayout = new QVBoxLayout(language);
    languageLayout->addWidget(m_languageCombo);
    languageLayout->addWidget(m_applyLanguageDates);

    // Fonts.
    m_normalFont = new QRadioButton(QStringLiteral("&Normal Reports"));
    m_normalFont->setObjectName(QStringLiteral("normalReports"));
    m_slipFont = new QRadioButton(QStringLiteral("&Away Talk Slips"));
    m_slipFont->setObjectName(QStringLiteral("awayTalkSlips"));
    // The ids 0 and 1 become m_fontKind and so index m_fonts and m_colours. They are also the
    // numbers passed to GetReportFont() and SetReportFont().
    m_fontKinds = new QButtonGroup(this);
    m_fontKinds->addButton(m_normalFont, 0);
    m_fontKinds->addButton(m_slipFont, 1);
    m_printHeader = checkBox(QStringLiteral("PrintHeader"), QStringLiteral("Include H&eader"));
    m_printFooter = checkBox(QStringLiteral("PrintFooter"), QStringLiteral("Include F&ooter"));
    m_setPrinterFont = checkBox(QStringLiteral("SetPrinterFont"), QStringLiteral("Appl&y to header/footer"));
    auto* selectFont = new QPushButton(QStringLiteral("Select &Font"));
    selectFont->setObjectName(QStringLiteral("selectFont"));
    selectFont->setAutoDefault(false);
    m_preview = new CFontSamplePreview;
    m_preview->setObjectName(QStringLiteral("fontSample"));
    auto* fonts = new QGroupBox(QStringLiteral("Font settings:"));
    auto* fontsLayout = new QGridLayout(fonts);
    fontsLayout->addWidget(m_normalFont, 0, 0);
    fontsLayout->addWidget(m_slipFont, 1, 0);
    fontsLayout->addWidget(m_printHeader, 2, 0);
    fontsLayout->addWidget(m_printFooter, 3, 0);
    fontsLayout->addWidget(m_setPrinterFont, 4, 0);
    fontsLayout->addWidget(new QLabel(QStringLiteral("Sample:")), 0, 1);
    fontsLayout->addWidget(m_preview, 1, 1, 3, 1);
    fontsLayout->addWidget(selectFont, 4, 1);

    // Data folder.
    m_workingFolder = new QLineEdit;
    m_workingFolder->setObjectName(QStringLiteral("WorkingFolder"));
    // Read only, so that a new folder has to come through OnSelectWorkingFolder() and its write
    // test.
    m_workingFolder->setReadOnly(true);
    auto* selectFolder = new QPushButton(QStringLiteral("Select"));
    selectFolder->setObjectName(QStringLiteral("selectWorkingFolder"));
    selectFolder->setAutoDefault(false);
    auto* folder = new QGroupBox(QStringLiteral("Working Folder:"));
    auto* folderLayout = new QHBoxLayout(folder);
    folderLayout->addWidget(m_workingFolder, 1);
    folderLayout->addWidget(selectFolder);

    // Background, kept for its values only.
    m_backgroundCombo = new QComboBox;
    m_backgroundCombo->setObjectName(QStringLiteral("BackgroundMode"));
    m_backgroundPath = new QLineEdit;
    m_backgroundPath->setObjectName(QStringLiteral("CustomBackground"));
    m_backgroundPath->setReadOnly(true);
    m_backgroundSelect = new QPushButton(QStringLiteral("Select"));
    m_backgroundSelect->setObjectName(QStringLiteral("selectBackground"));
    m_backgroundSelect->setAutoDefault(false);
    auto* background = new QGroupBox(QStringLiteral("Background:"));
    background->setObjectName(QStringLiteral("backgroundGroup"));
    auto* backgroundLayout = new QHBoxLayout(background);
    backgroundLayout->addWidget(m_backgroundCombo);
    backgroundLayout->addWidget(m_backgroundPath, 1);
    backgroundLayout->addWidget(m_backgroundSelect);
    // An explicitly hidden group stays hidden when the page is shown. Its widgets still carry
    // their values, and making the path field visible in applyEnableRules() shows nothing on
    // screen while the group is hidden.
    background->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(general);
    left->addWidget(duties);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(date);
    right->addWidget(language);
    right->addWidget(fonts);
    right->addWidget(folder);
    right->addWidget(background);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // toggled is sent for setChecked() as well as for clicks, so the rules also follow values set
    // by fillControls().
    for (QCheckBox* box : {m_customTime, m_customDate, m_printHeader, m_printFooter})
        connect(box, &QCheckBox::toggled, this, &COptionsGeneralPage::applyEnableRules);
    // A switch between the two buttons is reported twice, once for the one going off and once for
    // the one going on; only the latter counts. m_fontKind must be set first, because both calls
    // after it depend on it.
    connect(m_fontKinds, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on) return;
        m_fontKind = id;
        showCurrentFont();
        applyEnableRules();
    });
    // currentIndexChanged also fires when the list is cleared and refilled, so the rules can run
    // with index -1 in between.
    connect(m_backgroundCombo, &QComboBox::currentIndexChanged, this, &COptionsGeneralPage::applyEnableRules);
    // This signal and textEdited below come only from the user. The list can therefore set the
    // text, and the text the list, without calling each other in a circle.
    connect(m_dateCombo, &QComboBox::activated, this, &COptionsGeneralPage::onDateFormatChosen);
    connect(m_dateFormat, &QLineEdit::textEdited, this, &COptionsGeneralPage::onDateFormatEdited);
    connect(selectFont, &QPushButton::clicked, this, &COptionsGeneralPage::onSelectFont);
    connect(selectFolder, &QPushButton::clicked, this, &COptionsGeneralPage::OnSelectWorkingFolder);
    connect(m_backgroundSelect, &QPushButton::clicked, this, &COptionsGeneralPage::onSelectBackground);
}

void COptionsGeneralPage::fillControls() {
    FillLanguageCombo(*m_languageCombo);
    // Sorting by name separates the row from the language number, so the stored language is looked
    // up by name here and writeLanguage() takes the number from the item data.
    m_languageCombo->model()->sort(0);
    const QStringList& names = LanguageDisplayNames();
    // A number outside the name table gives an empty name. The search is then skipped and no row
    // is selected, which writeLanguage() takes as "leave the language alone".
    const QString stored = m_language >= 0 && m_language < names.size() ? names[m_language] : QString();
    int match = -1;
    for (int i = 0; !stored.isEmpty() && i < m_languageCombo->count(); ++i)
        if (m_languageCombo->itemText(i).compare(stored, Qt::CaseInsensitive) == 0) match = i;
    m_languageCombo->setCurrentIndex(match);

    // The presets show today's date in the run-time locale.
    m_app.ApplyLocale();
    m_dateCombo->clear();
    // The user-defined entry takes row 0, so preset n stands in row n + 1. onDateFormatChosen()
    // relies on this shift.
    m_dateCombo->addItem(m_app.LoadString(kUserDefined));
    const QDate today = CServices::clock().today();
    for (const QString& format : DateFormatPresets())
        m_dateCombo->addItem(CFormatUtility::FormatDateForLanguage(today, format));
    // Setting the row from code does not send activated, so the stored format text is not
    // overwritten by a preset.
    m_dateCombo->setCurrentIndex(DateFormatEntry(m_settings.customDateFormatString));

    m_backgroundCombo->clear();
    // The row is the background mode, 0 to 4, matching the limits used when the stored mode is
    // selected below.
    for (int mode = 0; mode < 5; ++mode)
        m_backgroundCombo->addItem(m_app.LoadString(kFirstBackgroundText + mode));

    m_reuseCong->setChecked(m_settings.reuseCong != 0);
    m_speakerTalksFirst->setChecked(m_settings.speakerTalksFirst != 0);
    m_displayWordDocs->setChecked(m_settings.displayWordDocs != 0);
    m_customTime->setChecked(m_settings.customTimeFormat != 0);
    m_timeFormat->setText(m_settings.customTimeFormatString);
    m_disableCompact->setChecked(m_settings.disableCompact != 0);
    m_compactDelay->setChecked(m_settings.compactTimeDelay != 0);
    m_resetCopies->setChecked(m_settings.resetPrinterCopies != 0);
    for (int i = 0; i < CGeneralSettings::DutyCount; ++i)
        m_duties[i]->setChecked(m_settings.duties[size_t(i)] != 0);
    m_customDate->setChecked(m_settings.customDateFormat != 0);
    m_dateFormat->setText(m_settings.customDateFormatString);
    m_applyLanguageDates->setChecked(m_settings.applyMdbLangDateTime != 0);
    m_printHeader->setChecked(m_settings.printHeader != 0);
    m_printFooter->setChecked(m_settings.printFooter != 0);
    m_setPrinterFont->setChecked(m_settings.setPrinterFont != 0);
    // A stored mode beyond the list is pulled to its nearest end, so 9 selects row 4. A later
    // readBack() then keeps the adjusted value.
    m_backgroundCombo->setCurrentIndex(std::clamp(m_settings.backgroundMode, 0, 4));
    m_backgroundPath->setText(m_settings.customBackground);
    m_accessCombo->setCurrentIndex(std::clamp(m_settings.accessBitMode, 0, 1));
    m_workingFolder->setText(m_settings.workingFolder);
    m_normalFont->setChecked(m_fontKind == 0);
    m_slipFont->setChecked(m_fontKind == 1);
    // Called directly because the radio buttons report nothing when their state did not change.
    showCurrentFont();
}

// Counterpart of fillControls(): a setting added there needs its line here, or edits to it are
// lost. The working folder, language and fonts are absent because OnSelectWorkingFolder(),
// writeLanguage() and onSelectFont() handle them.
void COptionsGeneralPage::readBack() {
    m_settings.reuseCong = checked(m_reuseCong);
    m_settings.speakerTalksFirst = checked(m_speakerTalksFirst);
    m_settings.displayWordDocs = checked(m_displayWordDocs);
    m_settings.customTimeFormat = checked(m_customTime);
    m_settings.customTimeFormatString = m_timeFormat->text();
    // Greyed boxes keep what they hold, so their stored values stay.
    m_settings.disableCompact = checked(m_disableCompact);
    m_settings.compactTimeDelay = checked(m_compactDelay);
    m_settings.resetPrinterCopies = checked(m_resetCopies);
    for (int i = 0; i < CGeneralSettings::DutyCount; ++i)
        m_settings.duties[size_t(i)] = checked(m_duties[i]);
    m_settings.customDateFormat = checked(m_customDate);
    m_settings.customDateFormatString = m_dateFormat->text();
    m_settings.applyMdbLangDateTime = checked(m_applyLanguageDates);
    m_settings.printHeader = checked(m_printHeader);
    m_settings.printFooter = checked(m_printFooter);
    m_settings.setPrinterFont = checked(m_setPrinterFont);
    m_settings.backgroundMode = m_backgroundCombo->currentIndex();
    m_settings.customBackground = m_backgroundPath->text();
    m_settings.accessBitMode = m_accessCombo->currentIndex();
}

// Takes its picture from the widgets and not from m_settings, so a click counts before anything is
// saved. The decisions themselves lie in GeneralPageEnabling(); this method only gathers the input
// and applies the result, which makes it harmless to call repeatedly.
void COptionsGeneralPage::applyEnableRules() {
    CGeneralPageStates states;
    states.normalReports = m_fontKind == 0;
    states.header = m_printHeader->isChecked();
    states.footer = m_printFooter->isChecked();
    states.customTime = m_customTime->isChecked();
    states.customDate = m_customDate->isChecked();
    states.backgroundMode = m_backgroundCombo->currentIndex();
    states.accessRuntime15 = m_app.IsAccessRuntime15OrLater();
    const CGeneralPageEnabling enabling = GeneralPageEnabling(states);
    m_printHeader->setEnabled(enabling.header);
    m_printFooter->setEnabled(enabling.footer);
    m_setPrinterFont->setEnabled(enabling.applyToHeaderFooter);
    m_timeFormat->setEnabled(enabling.timeFormatEdit);
    m_dateFormat->setEnabled(enabling.dateFormatEdit);
    m_dateCombo->setEnabled(enabling.dateFormatCombo);
    m_dateSample->setEnabled(enabling.dateSample);
    m_disableCompact->setEnabled(enabling.disableCompact);
    m_compactDelay->setEnabled(enabling.compactTimeDelay);
    m_backgroundSelect->setEnabled(enabling.backgroundSelect);
    m_backgroundPath->setVisible(enabling.backgroundPathShown);
}

// Answers from m_settings, so a new choice in the list shows up here only after readBack() has
// run.
int COptionsGeneralPage::GetBackgroundMode() const {
    return m_settings.backgroundMode;
}

QString COptionsGeneralPage::GetCustomBackground() const {
    return m_settings.customBackground;
}

bool COptionsGeneralPage::OnSetActive() {
    // The custom duty names may have changed on another page meanwhile.
    for (int i = 0; i < 3; ++i) {
        // The first name carries no number: i = 0 gives "CustomBrotherAssignment", i = 1 gives
        // "CustomBrotherAssignment2" and i = 2 ends in 3. They label boxes 7, 8 and 9.
        const QString name = i == 0 ? QStringLiteral("CustomBrotherAssignment")
                                    : QStringLiteral("CustomBrotherAssignment%1").arg(i + 1);
        m_duties[7 + i]->setText(GetOtherLabel(name, kDutyLabelDefaults[i], false));
    }
    // fillControls() leaves the sample empty, so its first text comes from here. A later visit
    // also picks up a new date.
    refreshSample();
    return CMFCPropertyPage::OnSetActive();
}

// The language is written through a callback, so the moment it happens within the save is up to
// Save(). readBack() has to come first, or the previous values would be saved.
void COptionsGeneralPage::saveSettings() {
    readBack();
    m_settings.Save(m_app, [this] { writeLanguage(); });
}

// Does nothing without a selected row or when the language is unchanged. m_language is updated
// along with the application, so a second save does not set the same language again.
void COptionsGeneralPage::writeLanguage() {
    const int index = m_languageCombo->currentIndex();
    if (index < 0) return;
    const int language = m_languageCombo->itemData(index).toInt();
    if (language == m_language) return;
    m_language = language;
    m_app.SetDatabaseLanguage(language);
}

// Both fonts are stored even if only one was changed, since a single flag covers the pair.
// Clearing it keeps a second call from storing the fonts and redrawing the report views again. The
// documents object may be null, in which case there is nothing to redraw.
void COptionsGeneralPage::OnOK() {
    saveSettings();
    if (!m_fontsChanged) return;
    m_app.SetReportFont(0, m_fonts[0], m_colours[0]);
    m_app.SetReportFont(1, m_fonts[1], m_colours[1]);
    m_fontsChanged = false;
    if (IReportDocuments* documents = m_app.GetReportDocuments()) documents->UpdateAllViews();
}

// m_fontKind indexes both arrays, so font and colour belong to the same kind of report.
void COptionsGeneralPage::showCurrentFont() {
    m_preview->SetFont(m_fonts[m_fontKind], m_colours[m_fontKind]);
}

// Row 0 is the user-defined entry and clears the text, ready for typing; row 3 puts in presets[2].
// The sample is refreshed by hand because setText() does not send textEdited.
void COptionsGeneralPage::onDateFormatChosen(int entry) {
    const QStringList& presets = DateFormatPresets();
    m_dateFormat->setText(entry >= 1 && entry <= presets.size() ? presets[entry - 1] : QString());
    m_dateFormat->setFocus();
    refreshSample();
}

// Moves the list to the entry that DateFormatEntry() gives for the typed text. The list's signals
// are blocked meanwhile, so this is not reported as a change of its own.
void COptionsGeneralPage::onDateFormatEdited(const QString& text) {
    const QSignalBlocker quiet(m_dateCombo);
    m_dateCombo->setCurrentIndex(DateFormatEntry(text));
    refreshSample();
}

// Formats with the text in the field, not the saved format, so the sample follows each keystroke.
// The date comes from the service clock, the same source as for the list entries.
void COptionsGeneralPage::refreshSample() {
    const QString sample =
        CFormatUtility::FormatDateForLanguage(CServices::clock().today(), m_dateFormat->text());
    m_dateSample->setText(m_app.FormatString(kSampleFormat, QStringList{sample}));
}

// Works on the kind of report selected by the radio buttons. Cancel leaves font, colour and flag
// untouched; an accepted choice shows in the preview at once but reaches the application only in
// OnOK().
void COptionsGeneralPage::onSelectFont() {
    CSelectFontDlg dialog(this);
    dialog.SetInitialFont(m_fonts[m_fontKind], m_colours[m_fontKind]);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.GetSelectedFont(m_fonts[m_fontKind], m_colours[m_fontKind]);
    m_fontsChanged = true;
    showCurrentFont();
}

// An empty answer means that no file was chosen and keeps the present path. A new one stays in the
// field until readBack() picks it up.
void COptionsGeneralPage::onSelectBackground() {
    const QString path =
        CServices::fileDialog().getOpenFileName(QStringLiteral("Select Image File"), m_backgroundPath->text(),
                                                QStringLiteral("Windows Bitmap (*.BMP)"));
    if (!path.isEmpty()) m_backgroundPath->setText(path);
}

// Unlike the other controls this one takes effect at once. The saveSettings() call stores the rest
// of the page's settings and the language too, so pending edits to them are not lost in the
// restart.
void COptionsGeneralPage::OnSelectWorkingFolder() {
    readBack();
    QString folder =
        CServices::fileDialog().browseForFolder(this, QString(), m_settings.workingFolder, QString(), false);
    if (folder.isEmpty()) return;
    folder = QDir::toNativeSeparators(folder);
    // The folder is kept with a closing separator: on Windows "D:/Data" becomes "D:\Data\", while
    // "D:\" stays as it is. This is done before the write test, so the tested path is the one that
    // gets stored.
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    // A folder that takes no files would end every later start before a window
    // opens, with no way back to this page.
    QString error;
    if (!CanCreateFileIn(folder, error)) {
        CServices::message(error + QStringLiteral("\n\n") + folder, MsgIcon::Error);
        return;
    }
    // Reached only after the write test has passed; a refused folder leaves both the setting and
    // the field as they were.
    m_settings.workingFolder = folder;
    m_workingFolder->setText(folder);
    // Saving comes before the notice and the restart, so that the next start finds the new folder.
    saveSettings();
    CServices::message(m_app.LoadString(kRestartNotice), MsgIcon::Information, MsgButtons::Ok,
                       kRestartNotice);
    // Without a restart handler the page simply stays open, with the new folder already saved.
    if (m_restart) m_restart();
}
