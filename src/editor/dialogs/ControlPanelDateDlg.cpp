/*
 * Edits a date command through m_settings, which holds the kind of format, the source of the date
 * and the custom format. InitFromScriptCommand fills it from a stored line, OnInitDialog shows it,
 * the handlers keep it in step with the controls, and GetScriptCommand turns it into text. A
 * custom format can be picked or typed: picking fills the edit box, typing selects the matching
 * list entry, and both renew the sample.
 */
#include "ControlPanelDateDlg.h"

#include "FormatUtility.h"
#include "LumevoApp.h"
#include "Services.h"
#include "UiText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int UserDefinedId = 12377;

QRadioButton* addDateRadio(QButtonGroup* group, int id, const QString& label, const char* name,
                           QWidget* parent) {
    auto* button = new QRadioButton(label, parent);
    button->setObjectName(QString::fromLatin1(name));
    // The id is what checkedId returns and what m_settings stores, so the ids given in the
    // constructor have to agree with the kind and source numbers in the settings.
    group->addButton(button, id);
    return button;
}
} // namespace

CControlPanelDateDlg::CControlPanelDateDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-insert-date.html")), m_kind(new QButtonGroup(this)),
      m_source(new QButtonGroup(this)), m_formats(new QComboBox(this)), m_format(new QLineEdit(this)),
      m_sample(new QLabel(this)) {
    setObjectName(QStringLiteral("ControlPanelDateDlg"));
    setWindowTitle(QStringLiteral("Insert Date"));
    auto* kinds = new QGroupBox(QStringLiteral("Format"), this);
    auto* kindLayout = new QGridLayout(kinds);
    kindLayout->addWidget(addDateRadio(m_kind, 0, QStringLiteral("Short date"), "shortDate", kinds), 0, 0, 1,
                          2);
    kindLayout->addWidget(addDateRadio(m_kind, 1, QStringLiteral("Long date"), "longDate", kinds), 1, 0, 1,
                          2);
    kindLayout->addWidget(addDateRadio(m_kind, 2, QStringLiteral("Custom date:"), "customDate", kinds), 2, 0);
    m_formats->setParent(kinds);
    m_format->setParent(kinds);
    m_sample->setParent(kinds);
    kindLayout->addWidget(m_formats, 2, 1);
    kindLayout->addWidget(m_format, 3, 1);
    kindLayout->addWidget(m_sample, 4, 1);
    kindLayout->setColumnStretch(1, 1);
    auto* sources = new QGroupBox(QStringLiteral("Date"), this);
    auto* sourceLayout = new QVBoxLayout(sources);
    sourceLayout->addWidget(addDateRadio(m_source, 0, QStringLiteral("Today"), "today", sources));
    sourceLayout->addWidget(addDateRadio(m_source, 1, QStringLiteral("Range start"), "rangeStart", sources));
    sourceLayout->addWidget(addDateRadio(m_source, 2, QStringLiteral("Range end"), "rangeEnd", sources));
    m_formats->setObjectName(QStringLiteral("formats"));
    m_format->setObjectName(QStringLiteral("customFormat"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setMinimumWidth(220);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addWidget(sources);
    layout->addWidget(MakeButtons());
    setMinimumWidth(420);

    // idClicked comes only from a user's click. If the setChecked calls in OnInitDialog led here
    // too, ReadChoices would overwrite the stored format with the text of a box not yet filled.
    connect(m_kind, &QButtonGroup::idClicked, this, [this] {
        ReadChoices();
        EnableControls();
    });
    connect(m_source, &QButtonGroup::idClicked, this, &CControlPanelDateDlg::ReadChoices);
    connect(m_formats, &QComboBox::activated, this, &CControlPanelDateDlg::FormatChosen);
    // textEdited, unlike textChanged, is not emitted by setText, so FormatChosen can fill the box
    // without starting FormatTyped.
    connect(m_format, &QLineEdit::textEdited, this, &CControlPanelDateDlg::FormatTyped);
}

void CControlPanelDateDlg::InitFromScriptCommand(quint8 kind, quint8 source, const QString& format) {
    const CLumevoApp* app = AfxGetApp();
    const QString fallback = QStringLiteral("%#d %B %Y");
    const QString defaultFormat =
        app ? app->GetStringSetting(QStringLiteral("Preferences"), QStringLiteral("CustomDateFormatString"),
                                    fallback)
            : fallback;
    m_settings = TextCommandTexts::DateFromCommand(kind, source, format, defaultFormat);
    SetUpdateMode(true);
}

void CControlPanelDateDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // QButtonGroup returns null for an id it does not have, so kind and source both have to be 0,
    // 1 or 2 by now.
    m_kind->button(m_settings.kind)->setChecked(true);
    m_source->button(m_settings.source)->setChecked(true);
    m_format->setText(m_settings.format);
    m_formats->clear();
    // Entry 0 stands for a format of the user's own. The presets follow it, so entry n shows
    // preset n - 1, and FormatChosen counts on that shift.
    m_formats->addItem(LoadUiString(UserDefinedId));
    if (CLumevoApp* app = AfxGetApp()) app->ApplyLocale();
    const QDate today = CServices::clock().today();
    // The list shows today's date written in each preset, not the format string itself, so the
    // string has to be found again through the entry's index.
    for (const QString& format : TextCommandTexts::DateFormatPresets())
        m_formats->addItem(CFormatUtility::FormatDateForLanguage(today, format));
    SelectMatchingFormat();
    ShowSample();
    EnableControls();
}

void CControlPanelDateDlg::ReadChoices() {
    // checkedId is -1 when no button of the group is checked; max turns that into 0, the first
    // choice.
    m_settings.kind = std::max(0, m_kind->checkedId());
    m_settings.source = std::max(0, m_source->checkedId());
    m_settings.format = m_format->text();
}

void CControlPanelDateDlg::EnableControls() {
    // Kind 2 is the id of the "Custom date:" button. The decision is made from m_settings, so
    // ReadChoices has to run before this after a click.
    const bool custom = m_settings.kind == 2;
    m_formats->setEnabled(custom);
    m_format->setEnabled(custom);
    m_sample->setEnabled(custom);
    // A re-edited range date keeps its choice shown even when the report has no range.
    m_source->button(1)->setEnabled(m_bDateRange);
    m_source->button(2)->setEnabled(m_bDateRange);
}

void CControlPanelDateDlg::SelectMatchingFormat() {
    const QSignalBlocker blocker(m_formats);
    // The result is used directly as a list index, so it has to count the user's own format as 0
    // and the first preset as 1.
    m_formats->setCurrentIndex(TextCommandTexts::MatchingDateFormat(m_settings.format));
}

void CControlPanelDateDlg::ShowSample() {
    m_sample->setText(TextCommandTexts::DateSampleText(m_settings.format));
}

void CControlPanelDateDlg::FormatChosen(int index) {
    if (index < 0) return;
    const QStringList& formats = TextCommandTexts::DateFormatPresets();
    // Entry 0 empties the format so that the user can type a new one, while entry 3 takes preset
    // 2. An index past the presets would give an empty string, because value checks the range.
    m_settings.format = index == 0 ? QString() : formats.value(index - 1);
    m_format->setText(m_settings.format);
    m_format->setFocus();
    ShowSample();
}

void CControlPanelDateDlg::FormatTyped() {
    // The typed text has to be in m_settings first, since the list selection and the sample are
    // both worked out from m_settings.format.
    ReadChoices();
    SelectMatchingFormat();
    ShowSample();
}

bool CControlPanelDateDlg::ReadControls() {
    // Reads the controls once more, so m_settings matches what is shown whichever handlers ran
    // before. No input is refused.
    ReadChoices();
    return true;
}

void CControlPanelDateDlg::GetScriptCommand(QString& text) {
    text = TextCommandTexts::DateCommand(m_settings);
}
