/*
 * Lets the user pick an image reference and a scale and turns them into a script line. The
 * reference is one string, m_strReference, holding either a file path or the "CURRENT." prefix
 * with a field name, and m_bFromField tells which. InitFromScriptCommand and the setters come
 * before opening, because OnInitDialog uses the table and database to list the fields and check
 * the stored one. Browse, FromFieldClicked and FieldChosen then keep the reference, its display
 * and the enabled controls in step. ReadControls checks the scale and the reference before
 * GetScriptCommand uses them.
 */
#include "ControlPanelImageDlg.h"

#include "FieldCommandTexts.h"
#include "LumevoApp.h"
#include "SchemaInspection.h"
#include "ScriptRenderCore.h"
#include "ScriptRenderView.h"
#include "Services.h"
#include "SliderCtrlLinkedEdit.h"
#include "UiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int ImageFieldMissingId = 12190;
constexpr int ScaleRangeId = 61714;
constexpr int ScaleNotANumberId = 61718;
constexpr int ImageTextFields = 2;
const QString kCurrent = QStringLiteral("CURRENT.");
} // namespace

CControlPanelImageDlg::CControlPanelImageDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-insert-image.html")),
      m_fileLabel(new QLabel(QStringLiteral("Filespec:"), this)), m_file(new QLineEdit(this)),
      m_browse(new QPushButton(QStringLiteral("Browse..."), this)),
      m_fromField(new QCheckBox(QStringLiteral("Get image filename from field contents"), this)),
      m_fields(new QComboBox(this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_scaleEdit(new CSliderCtrlLinkedEdit(this)) {
    setObjectName(QStringLiteral("ControlPanelImageDlg"));
    setWindowTitle(QStringLiteral("Insert Image"));
    m_fileLabel->setObjectName(QStringLiteral("fileLabel"));
    m_fileLabel->setBuddy(m_file);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setReadOnly(true);
    m_file->setMinimumWidth(320);
    m_browse->setObjectName(QStringLiteral("browse"));
    m_fromField->setObjectName(QStringLiteral("fromField"));
    m_fields->setObjectName(QStringLiteral("fields"));
    m_slider->setObjectName(QStringLiteral("slider"));
    m_scaleEdit->setObjectName(QStringLiteral("scale"));
    // Accepts digits or nothing, so an empty box, 5 or 300 can still be typed; ReadControls checks
    // the range.
    m_scaleEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_scaleEdit));
    m_scaleEdit->setMaximumWidth(60);

    auto* grid = new QGridLayout;
    grid->addWidget(m_fileLabel, 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(m_fromField, 1, 0, 1, 3);
    grid->addWidget(m_fields, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* scaleRow = new QHBoxLayout;
    auto* scaleLabel = new QLabel(QStringLiteral("Scale (%):"), this);
    scaleLabel->setBuddy(m_scaleEdit);
    scaleRow->addWidget(scaleLabel);
    scaleRow->addWidget(m_scaleEdit);
    scaleRow->addWidget(m_slider, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(scaleRow);
    layout->addWidget(MakeButtons());

    connect(m_slider, &QSlider::valueChanged, m_scaleEdit, &CSliderCtrlLinkedEdit::UpdateFromSlider);
    // The clicked signal does not fire for setChecked, so OnInitDialog can set the box without
    // FromFieldClicked replacing the stored reference.
    connect(m_fromField, &QCheckBox::clicked, this, &CControlPanelImageDlg::FromFieldClicked);
    connect(m_fields, &QComboBox::activated, this, &CControlPanelImageDlg::FieldChosen);
    connect(m_browse, &QPushButton::clicked, this, &CControlPanelImageDlg::Browse);
}

QString CControlPanelImageDlg::FileFilter() {
    // Each label as the user reads it, then the patterns the picker matches.
    return QStringLiteral("GIF image (*.gif);;"
                          "JPEG image (*.jpg, *.jpeg) (*.jpg *.jpeg);;"
                          "PNG image (*.png);;"
                          "TIFF image (*.tif, *.tiff (*.tif *.tiff);;"
                          "Windows BMP image (*.bmp)");
}

// The scale may be any quint8, so a value such as 5 or 255 can arrive although the dialog accepts
// 10 to 250.
void CControlPanelImageDlg::InitFromScriptCommand(const QString& reference, quint8 scale, bool fromField) {
    m_strReference = reference;
    m_bFromField = fromField;
    if (fromField && reference.startsWith(kCurrent)) {
        // "CURRENT.Photo " gives the field "Photo", while m_strReference keeps the trailing space.
        // Without the trim the lookup in the field list would fail.
        QString field = reference.mid(kCurrent.size());
        while (!field.isEmpty() && field.back().isSpace())
            field.chop(1);
        m_strField = field;
    }
    m_nScale = scale;
    SetUpdateMode(true);
}

void CControlPanelImageDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    // The range comes before the value: a new slider ends at 99 and would cut a scale of 150 down
    // to that.
    m_slider->setRange(MinimumScale, MaximumScale);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(10);
    m_slider->setValue(m_nScale);
    m_scaleEdit->SetSlider(m_slider);
    // A stored scale outside the slider's range still shows as it is, for the check at OK.
    m_scaleEdit->setText(QString::number(m_nScale));

    m_fields->clear();
    // Without a database or a loop table the list stays empty, and the dialog works with files
    // alone.
    if (m_pDatabase && !m_strLoopTable.isEmpty()) {
        QStringList names;
        GetTableFieldNames(names, m_strLoopTable, m_pDatabase, ImageTextFields, m_bSqlLoop, m_strSql);
        names.sort(Qt::CaseInsensitive);
        m_fields->addItems(names);
        // The match is exact, including case, so a stored "photo" does not find "Photo".
        int index = m_fields->findText(m_strField, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index < 0 && m_fields->count() > 0) {
            // The user is told when a named field is gone. With no name stored, the first field is
            // taken silently.
            if (!m_strField.isEmpty()) {
                const CLumevoApp* app = AfxGetApp();
                const QString text =
                    app ? app->FormatString(ImageFieldMissingId, QStringList{m_strField, m_strLoopTable})
                        : LoadUiString(ImageFieldMissingId);
                ShowMessage(text, MsgIcon::Warning, MsgButtons::Ok, ImageFieldMissingId);
            }
            index = 0;
            m_strField = m_fields->itemText(0);
            // The reference names the field that is taken instead.
            if (m_bFromField) m_strReference = kCurrent + m_strField;
        }
        m_fields->setCurrentIndex(index);
    }
    // A field reference cannot be kept when there are no fields, so the dialog changes to file
    // mode with an empty reference.
    if (m_fields->count() == 0 && m_bFromField) {
        m_bFromField = false;
        m_strReference.clear();
    }
    m_file->setText(m_strReference);
    m_fromField->setChecked(m_bFromField);
    // Comes last because it depends on the number of fields and on the final m_bFromField.
    EnableControls();
}

// Must run after each change of m_bFromField or of the field list. The file controls and the field
// list exclude each other, and the check box needs at least one field.
void CControlPanelImageDlg::EnableControls() {
    m_browse->setEnabled(!m_bFromField);
    m_file->setEnabled(!m_bFromField);
    m_fileLabel->setEnabled(!m_bFromField);
    m_fromField->setEnabled(m_fields->count() > 0);
    m_fields->setEnabled(m_bFromField);
}

// Changing the source replaces the reference. A browsed path is dropped when the box is checked
// and does not return when it is cleared.
void CControlPanelImageDlg::FromFieldClicked() {
    m_bFromField = m_fromField->isChecked();
    if (m_bFromField && m_fields->currentIndex() >= 0)
        m_strReference = kCurrent + m_fields->currentText();
    else if (!m_bFromField)
        m_strReference.clear();
    m_file->setText(m_strReference);
    EnableControls();
}

// The list is enabled in field mode alone, so the reference can be overwritten without testing the
// mode.
void CControlPanelImageDlg::FieldChosen(int index) {
    if (index < 0) return;
    m_strField = m_fields->itemText(index);
    m_strReference = kCurrent + m_strField;
    m_file->setText(m_strReference);
}

void CControlPanelImageDlg::Browse() {
    QString path = CServices::fileDialog().getOpenFileName(windowTitle(), QString(), FileFilter());
    // Cancelling leaves the reference and the scale as they were.
    if (path.isEmpty()) return;
    // A name typed without an extension means a JPEG picture.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo(path).isFile()) path += QStringLiteral(".jpg");
    // Also checks the name just completed with ".jpg"; a file that does not exist changes nothing.
    if (!QFileInfo(path).isFile()) return;
    m_strReference = path;
    // Without a view to fit the picture, the scale is 100.
    quint8 percent = 100;
    if (m_pRenderView) m_pRenderView->Core().FitImagePercent(path, percent);
    // A fit of 4 percent becomes 10, and 255 becomes 250, so the result passes the check in
    // ReadControls.
    m_nScale = std::clamp(int(percent), MinimumScale, MaximumScale);
    m_slider->setValue(m_nScale);
    // The slider sends no signal when it already stands at this value, so the edit box is
    // refreshed explicitly.
    m_scaleEdit->UpdateFromSlider();
    m_file->setText(m_strReference);
    EnableControls();
}

bool CControlPanelImageDlg::ReadControls() {
    bool number = false;
    // Read as an int, so 300 is seen as too large and not wrapped into a byte. Empty text or a
    // number beyond int fails the conversion and gets the other message.
    const int scale = m_scaleEdit->text().toInt(&number);
    if (!number || scale < MinimumScale || scale > MaximumScale) {
        if (number)
            ShowMessage(LoadUiString(ScaleRangeId).arg(MinimumScale).arg(MaximumScale), MsgIcon::Warning,
                        MsgButtons::Ok, ScaleRangeId);
        else
            ShowMessage(ScaleNotANumberId, MsgIcon::Warning);
        m_scaleEdit->setFocus();
        m_scaleEdit->selectAll();
        return false;
    }
    // Stored after the checks, so a refused entry leaves the last good scale in place.
    m_nScale = scale;
    if (m_bFromField && m_fields->currentIndex() >= 0) m_strField = m_fields->currentText();
    // Nothing to draw: the dialog stays open.
    return !m_strReference.trimmed().isEmpty();
}

// Expects ReadControls to have succeeded, since the scale typed in the box reaches m_nScale there.
void CControlPanelImageDlg::GetScriptCommand(QString& text) {
    text = FieldCommandTexts::ImageCommand(m_strReference, m_nScale);
}
