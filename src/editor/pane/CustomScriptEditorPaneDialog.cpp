/*
 * Builds the pane's controls and runs the life of a script: choosing, creating, copying, renaming,
 * deleting, opening, saving and closing it, along with the report period. One script is open at a
 * time; m_open locks the script list meanwhile, and UpdateControls derives what is enabled from
 * m_open, m_modified and the list. Edit, New and Copy check the period and the name or file first
 * and then meet in OpenScript. The list box of names is the source from which the index is
 * written, so each change to it is followed by WriteIndex.
 */
#include "CustomScriptEditorPaneDialog.h"

#include "EditDlg.h"
#include "LumevoApp.h"
#include "ScriptEditorWindows.h"
#include "ScriptFile.h"
#include "ScriptIndex.h"
#include "ScriptListBox.h"
#include "ScriptParseViewWindow.h"
#include "Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Ids of texts fetched through loadString; those shown in a message box are passed along with the
// text as well.
constexpr int CancelChangesId = 11;
constexpr int DatePickerFormatId = 1024;
constexpr int AbandonChangesId = 12135;
constexpr int DeleteQuestionId = 12267;
constexpr int NameExistsId = 12268;
constexpr int NewNamePromptId = 12269;
constexpr int NewCaptionId = 12270;
constexpr int InvalidRangeId = 12271;
constexpr int CopyNamePromptId = 12272;
constexpr int CopyCaptionId = 12273;
constexpr int TrashFailedId = 13040;
constexpr int RenameCaptionId = 13041;
constexpr int RenameFailedId = 13042;
const QString Section = QStringLiteral("CustomReports");

CLumevoApp* app() {
    return AfxGetApp();
}

QString loadString(int id) {
    // Gives an empty string without an application object, so a caller that needs some text must
    // bring its own, as the date format does.
    return app() ? app()->LoadString(id) : QString();
}

void showMessage(int id, MsgIcon icon) {
    CServices::message(loadString(id), icon, MsgButtons::Ok, id);
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

// "." and ".." name the folders that are already there.
bool IsUsableName(const QString& name) {
    // Rests on GetScriptFilePath giving an empty path for a name it does not accept; loading,
    // renaming and deleting test for the same empty path.
    return !GetScriptFilePath(name).isEmpty();
}

// Settings hold signed numbers, so the default is cast to int and the result back. The defaults
// used here, such as 0x02FF00FF, fit a positive int and keep their bits.
quint32 storedColour(const char* entry, quint32 fallback) {
    if (!app()) return fallback;
    return quint32(
        app()->GetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), int(fallback)));
}
} // namespace

CCustomScriptEditorPaneDialog::CCustomScriptEditorPaneDialog(QWidget* parent)
    : QWidget(parent), m_scripts(new QListWidget(this)), m_new(button(QStringLiteral("&New"), "new", this)),
      m_edit(button(QStringLiteral("&Edit"), "edit", this)),
      m_copy(button(QStringLiteral("&Copy"), "copy", this)),
      m_rename(button(QStringLiteral("Rename"), "rename", this)),
      m_delete(button(QStringLiteral("&Delete"), "delete", this)), m_start(new QDateEdit(this)),
      m_end(new QDateEdit(this)), m_all(new QCheckBox(QStringLiteral("&All Entries"), this)),
      m_cancel(button(QStringLiteral("Cancel"), "cancelDates", this)),
      m_apply(button(QStringLiteral("Apply"), "applyDates", this)), m_lines(new CScriptListBox(this)),
      m_close(button(QStringLiteral("Close Script"), "closeScript", this)),
      m_save(button(QStringLiteral("Save Script"), "saveScript", this)) {
    setObjectName(QStringLiteral("customScriptEditorPaneDialog"));
    m_scripts->setObjectName(QStringLiteral("scriptList"));
    m_lines->setObjectName(QStringLiteral("scriptLines"));
    m_start->setObjectName(QStringLiteral("startDate"));
    m_end->setObjectName(QStringLiteral("endDate"));
    m_all->setObjectName(QStringLiteral("allEntries"));

    m_lines->SetColours(
        storedColour("CommentTextColour", 0x02008000), storedColour("ErrorTextColour", 0x02FF0000),
        storedColour("NormalTextColour", 0x02000000), storedColour("KeywordTextColour", 0x02FF4040),
        storedColour("FunctionTextColour", 0x02FF00FF), storedColour("VariableTextColour", 0x0240C040));
    m_lines->setContextMenuPolicy(Qt::CustomContextMenu);
    // SetModified switches the close button between these two captions, so its first caption has
    // to be kept before anything changes it.
    m_closeCaption = m_close->text();
    m_cancelCaption = loadString(CancelChangesId);
    QString format = loadString(DatePickerFormatId);
    // Shows the fifth of March 2024 as "March 05 2024".
    if (format.isEmpty()) format = QStringLiteral("MMMM dd yyyy");
    for (QDateEdit* picker : {m_start, m_end}) {
        picker->setDisplayFormat(format);
        picker->setCalendarPopup(true);
    }

    // Scripts above, the period below them, the lines filling the rest.
    auto* scriptsGroup = new QGroupBox(QStringLiteral("Custom Report Scripts"), this);
    auto* scriptsLayout = new QHBoxLayout(scriptsGroup);
    scriptsLayout->addWidget(m_scripts, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_new, m_edit, m_copy, m_rename, m_delete})
        buttons->addWidget(b);
    buttons->addStretch();
    scriptsLayout->addLayout(buttons);
    m_scripts->setMaximumHeight(110);
    // The lines are what the pane is for: they keep room for a few of them.
    m_lines->setMinimumHeight(80);

    auto* datesGroup = new QGroupBox(QStringLiteral("Date Range"), this);
    auto* datesLayout = new QGridLayout(datesGroup);
    auto* startLabel = new QLabel(QStringLiteral("&Start Date:"), datesGroup);
    startLabel->setBuddy(m_start);
    auto* endLabel = new QLabel(QStringLiteral("&End Date:"), datesGroup);
    endLabel->setBuddy(m_end);
    datesLayout->addWidget(startLabel, 0, 0);
    datesLayout->addWidget(m_start, 1, 0);
    datesLayout->addWidget(endLabel, 0, 1);
    datesLayout->addWidget(m_end, 1, 1);
    datesLayout->addWidget(m_all, 2, 0);
    auto* dateButtons = new QHBoxLayout;
    dateButtons->addStretch();
    dateButtons->addWidget(m_cancel);
    dateButtons->addWidget(m_apply);
    datesLayout->addLayout(dateButtons, 2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_close);
    bottom->addStretch();
    bottom->addWidget(m_save);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(scriptsGroup);
    layout->addWidget(datesGroup);
    layout->addWidget(new QLabel(QStringLiteral("Raw script:"), this));
    layout->addWidget(m_lines, 1);
    layout->addLayout(bottom);

    connect(m_new, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::NewScript);
    connect(m_edit, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::EditScript);
    connect(m_scripts, &QListWidget::itemDoubleClicked, this, &CCustomScriptEditorPaneDialog::EditScript);
    connect(m_copy, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::CopyScript);
    connect(m_rename, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::RenameScript);
    connect(m_delete, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::DeleteScript);
    connect(m_save, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::SaveScript);
    connect(m_close, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::CloseScript);
    connect(m_apply, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::ApplyDateRange);
    connect(m_cancel, &QPushButton::clicked, this, &CCustomScriptEditorPaneDialog::CancelDateRange);
    // The new date goes into m_dates first and the pickers are then filled from there, so they
    // show what m_dates holds and not merely what was typed.
    connect(m_start, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        m_dates.SetStart(date);
        DateRangeChosen();
    });
    connect(m_end, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        m_dates.SetEnd(date);
        DateRangeChosen();
    });
    // Uses clicked and not toggled, because setChecked does not emit clicked: ShowDates can set
    // the box without coming back here, although it blocks only the two pickers.
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) {
        m_dates.SetAllEntries(checked);
        DateRangeChosen();
    });
    connect(m_lines, &QListWidget::itemDoubleClicked, this, &CCustomScriptEditorPaneDialog::EditLine);
    connect(m_lines, &QWidget::customContextMenuRequested, this,
            &CCustomScriptEditorPaneDialog::ShowContextMenu);

    RefreshScriptList();
    if (app()) {
        // Has to come before ShowDates, which copies the loaded period into the pickers.
        m_dates.Load(*app(), CServices::clock().today());
        m_scaleView = app()->GetNumberSetting(Section, QStringLiteral("ScaleView"), 1) != 0;
    }
    // No script is chosen at the start, so the commands that need one return early until the user
    // picks a row.
    m_scripts->setCurrentRow(-1);
    ShowDates();
    UpdateControls(false);
    // The editor's keys act wherever the focus is inside the pane, before the frame's.
    qApp->installEventFilter(this);
}

CCustomScriptEditorPaneDialog::~CCustomScriptEditorPaneDialog() {
    // Taken off first, so that no application event is filtered by a pane that is being torn down.
    qApp->removeEventFilter(this);
    if (!app()) return;
    m_dates.Save(*app());
    app()->SetNumberSetting(Section, QStringLiteral("ScaleView"), m_scaleView ? 1 : 0);
}

void CCustomScriptEditorPaneDialog::SetParseView(CScriptParseView* view, IScriptWindow* window) {
    m_view = view;
    m_window = window;
    // The QPointer turns null when a window that is a QObject is destroyed. The flag beside it
    // tells that case from a window that never was a QObject, whose pointer is null from the start
    // and which stays usable; OpenScript tests both.
    m_windowObject = dynamic_cast<QObject*>(window);
    m_windowIsObject = m_windowObject != nullptr;
    // Hands over a Scale View setting that was loaded or changed before there was a view.
    if (m_view) m_view->SetFitToPage(m_scaleView);
}

// The setting is kept even without a view. With one, the layout is worked out again before the
// repaint is requested, so the view is painted in the new scale.
void CCustomScriptEditorPaneDialog::SetScaleView(bool scale) {
    m_scaleView = scale;
    if (!m_view) return;
    m_view->SetFitToPage(scale);
    m_view->RecalcLayout();
    m_view->update();
}

// Changes the flag and the caption only; the Save button follows at the next UpdateControls, so
// callers run that afterwards.
void CCustomScriptEditorPaneDialog::SetModified(bool modified) {
    m_modified = modified;
    m_close->setText(modified ? m_cancelCaption : m_closeCaption);
}

// Pass true only while a chosen period waits to be applied or cancelled: any call with false
// disables Apply and Cancel again.
void CCustomScriptEditorPaneDialog::UpdateControls(bool dateRangeChanged) {
    const bool any = m_scripts->count() >= 1;
    // New needs no entry in the list, so it stays available when the list is empty.
    m_new->setEnabled(!m_open);
    // The list is locked while a script is open, which keeps the current row on that script;
    // CloseScript depends on this to find its entry.
    for (QWidget* control :
         {static_cast<QWidget*>(m_scripts), static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_copy),
          static_cast<QWidget*>(m_rename), static_cast<QWidget*>(m_delete)})
        control->setEnabled(any && !m_open);
    m_save->setEnabled(m_modified);
    m_close->setEnabled(m_open);
    m_lines->setEnabled(m_open);
    m_start->setEnabled(m_dates.HasDateRange());
    m_end->setEnabled(m_dates.HasDateRange());
    for (QPushButton* b : {m_cancel, m_apply}) {
        // Without an open script there is nothing to refresh, so the buttons are hidden; a period
        // chosen then is committed by OpenScript.
        b->setVisible(m_open);
        b->setEnabled(dateRangeChanged);
    }
}

void CCustomScriptEditorPaneDialog::ShowDates() {
    // setDate emits dateChanged, whose handlers would write a half-updated period back into
    // m_dates and mark it as waiting to be applied.
    const QSignalBlocker blockStart(m_start);
    const QSignalBlocker blockEnd(m_end);
    m_start->setDate(m_dates.Current().start);
    m_end->setDate(m_dates.Current().end);
    m_all->setChecked(m_dates.Current().allEntries);
}

// Reached from the pickers and the check box: the choice is shown and the buttons are enabled, but
// the view keeps the old period until Apply.
void CCustomScriptEditorPaneDialog::DateRangeChosen() {
    ShowDates();
    UpdateControls(true);
}

void CCustomScriptEditorPaneDialog::ApplyDateRange() {
    // Committed even without a view, so the choice is kept; only passing it on and refreshing the
    // script need one.
    m_dates.Commit();
    UpdateControls(false);
    if (!m_view) return;
    QString start, end;
    m_dates.GetTexts(start, end);
    m_view->SetDateRange(start, end);
    RefreshScript();
}

void CCustomScriptEditorPaneDialog::CancelDateRange() {
    m_dates.Restore();
    ShowDates();
    UpdateControls(false);
    // The restored period takes the same way to the view as an applied one, so the view and the
    // pickers agree again.
    if (!m_view) return;
    QString start, end;
    m_dates.GetTexts(start, end);
    m_view->SetDateRange(start, end);
    RefreshScript();
}

// Called before a script is opened, because OpenScript passes the period straight to the window.
bool CCustomScriptEditorPaneDialog::CheckDateRange() {
    if (m_dates.IsValid()) return true;
    showMessage(InvalidRangeId, MsgIcon::Error);
    return false;
}

void CCustomScriptEditorPaneDialog::RefreshScriptList() {
    FillScriptListBox(m_scripts);
    QStringList names;
    for (int i = 0; i < m_scripts->count(); ++i)
        names << m_scripts->item(i)->text();
    // The order ignores case, so "beta" and "Alpha" become "Alpha", "beta"; names equal but for
    // case keep their order. AddScriptName compares the same way and needs the list sorted like
    // this.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Clearing the list also drops the current row, so a caller must select again if it needs one.
    m_scripts->clear();
    m_scripts->addItems(names);
    UpdateControls(false);
}

void CCustomScriptEditorPaneDialog::AddScriptName(const QString& name) {
    int row = 0;
    // Passes every name that sorts before or equal to the new one: "beta" put into "Alpha",
    // "Delta" passes "Alpha", stops at "Delta" and goes in at row 1.
    while (row < m_scripts->count() &&
           QString::compare(m_scripts->item(row)->text(), name, Qt::CaseInsensitive) <= 0)
        ++row;
    m_scripts->insertItem(row, name);
    // The new entry becomes the current one, which makes it the row of the script being opened or
    // renamed.
    m_scripts->setCurrentRow(row);
}

void CCustomScriptEditorPaneDialog::RemoveScriptName(int row) {
    // takeItem hands the item to the caller, so it has to be deleted here.
    delete m_scripts->takeItem(row);
    WriteIndex();
}

void CCustomScriptEditorPaneDialog::WriteIndex() {
    // A first script made here finds no folder yet.
    const QString folder = GetScriptFolder();
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    if (!folder.isEmpty()) QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < m_scripts->count(); ++i)
        names << m_scripts->item(i)->text();
    WriteScriptIndex(names);
}

bool CCustomScriptEditorPaneDialog::ScriptNameExists(const QString& name) const {
    // Case is ignored, so "Sales" counts as taken when the list holds "SALES".
    for (int i = 0; i < m_scripts->count(); ++i)
        if (QString::compare(m_scripts->item(i)->text(), name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool CCustomScriptEditorPaneDialog::AskName(int prompt, int caption, QWidget* parent, QString& name) {
    CEditDlg dialog(parent);
    dialog.SetRefuseFileNameChars(true);
    dialog.SetPrompt(prompt);
    dialog.SetCaption(caption);
    // Cancelling leaves name untouched. An accepted but empty answer also gives false, so callers
    // can treat both as giving up.
    if (dialog.exec() != QDialog::Accepted) return false;
    name = dialog.GetValue();
    return !name.isEmpty();
}

// False means there is nothing to open: no row was selected or the file could not be loaded. The
// name may be filled in by then, so use the outputs only after true.
bool CCustomScriptEditorPaneDialog::LoadSelected(QString& name, QString& text) {
    const int row = m_scripts->currentRow();
    if (row < 0) return false;
    name = m_scripts->item(row)->text();
    if (LoadScriptFile(name, text)) return true;
    // Only a script whose file is gone leaves the list; one that cannot be read stays, to be deleted.
    const QString path = GetScriptFilePath(name);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        RemoveScriptName(row);
        // Without this a neighbouring entry could become current, and the next command would act
        // on a script the user did not choose.
        m_scripts->setCurrentRow(-1);
        UpdateControls(false);
    }
    return false;
}

void CCustomScriptEditorPaneDialog::OpenScript(const QString& name, const QString& text, OpenKind kind) {
    QString start, end;
    m_dates.GetTexts(start, end);
    // Skips a window that was a QObject and has been destroyed since; one that is no QObject is
    // taken as still there.
    if (m_window && (m_windowObject || !m_windowIsObject))
        m_window->DisplayScript(app() ? app()->GetDatabase() : nullptr, start, end, name);
    // A new script starts with nothing to restore, not with another script's text.
    m_quickText = kind == OpenKind::New ? QString() : text;
    m_quickPresent = !m_quickText.isEmpty();
    m_name = name;
    m_caption = QStringLiteral("Script Edit - [") + name + u']';
    m_lines->clear();
    // This is the spacer. It must be there before any text goes in, because InsertScriptText
    // inserts in front of it.
    m_lines->addItem(QString());
    m_lines->setCurrentRow(0);
    // A new or copied script is listed and indexed before it has a file; if it is closed unsaved,
    // CloseScript takes the entry out again.
    if (kind != OpenKind::Edit) {
        AddScriptName(name);
        WriteIndex();
    }
    m_open = true;
    m_notify = true;
    if (kind != OpenKind::New) InsertScriptText(text, nullptr, true);
    // Set after the text has gone in, so the insertion cannot decide the starting state: an edited
    // script starts unmodified with a file, a copy modified without one, and a new script
    // unmodified without one.
    m_hasFile = kind == OpenKind::Edit;
    SetModified(kind == OpenKind::Copy);
    UpdateControls(false);
    // The period passed to the window becomes the committed one, since opening a script applies it
    // without the Apply button.
    m_dates.Commit();
}

void CCustomScriptEditorPaneDialog::EditScript() {
    // A double-click in the list comes here as well as the button, so the conditions are tested
    // here and not left to the disabled controls.
    if (m_open || m_scripts->currentRow() < 0 || !m_view) return;
    if (!CheckDateRange()) return;
    QString name, text;
    if (!LoadSelected(name, text)) return;
    OpenScript(name, text, OpenKind::Edit);
}

void CCustomScriptEditorPaneDialog::NewScript() {
    if (m_open || !CheckDateRange()) return;
    QString name;
    if (!AskName(NewNamePromptId, NewCaptionId, nullptr, name)) return;
    // A name that gives no file path is turned down with the same message as one already taken.
    if (ScriptNameExists(name) || !IsUsableName(name)) {
        showMessage(NameExistsId, MsgIcon::Warning);
        return;
    }
    OpenScript(name, QString(), OpenKind::New);
}

void CCustomScriptEditorPaneDialog::CopyScript() {
    // Without the view the copy's lines could not be parsed, and it would be saved empty.
    if (m_open || m_scripts->currentRow() < 0 || !m_view || !CheckDateRange()) return;
    QString copyName;
    if (!AskName(CopyNamePromptId, CopyCaptionId, nullptr, copyName)) return;
    if (ScriptNameExists(copyName) || !IsUsableName(copyName)) {
        showMessage(NameExistsId, MsgIcon::Warning);
        return;
    }
    QString name, text;
    // The source is read while its row is still the current one; OpenScript then moves the current
    // row to the copy.
    if (!LoadSelected(name, text)) return;
    OpenScript(copyName, text, OpenKind::Copy);
}

bool CCustomScriptEditorPaneDialog::RenameScript() {
    const int row = m_scripts->currentRow();
    if (row < 0 || m_open) return false;
    QString name;
    // Unlike New and Copy, the prompt gets this pane as its parent.
    if (!AskName(NewNamePromptId, RenameCaptionId, this, name)) return false;
    if (ScriptNameExists(name) || !IsUsableName(name)) {
        showMessage(NameExistsId, MsgIcon::Error);
        return false;
    }
    const QString from = GetScriptFilePath(m_scripts->item(row)->text());
    const QString to = GetScriptFilePath(name);
    // QFile::rename does not overwrite, so a file of that name missing from the list also makes it
    // fail. The file is renamed before the list changes, so a failure leaves list and index as
    // they were.
    if (from.isEmpty() || to.isEmpty() || !QFile::rename(from, to)) {
        showMessage(RenameFailedId, MsgIcon::Error);
        return false;
    }
    // Taken out directly and not through RemoveScriptName, so the index is written once, with the
    // new name already in it.
    delete m_scripts->takeItem(row);
    AddScriptName(name);
    WriteIndex();
    return true;
}

void CCustomScriptEditorPaneDialog::DeleteScript() {
    const int row = m_scripts->currentRow();
    if (row < 0 || m_open) return;
    if (CServices::message(loadString(DeleteQuestionId), MsgIcon::Question, MsgButtons::YesNo,
                           DeleteQuestionId) != IDYES)
        return;
    const QString path = GetScriptFilePath(m_scripts->item(row)->text());
    // Stays 0 when there is no path to delete, and that 0 then appears in the message.
    DWORD code = 0;
    if (path.isEmpty() || !DeleteToRecycleBin(path, code)) {
        QString text = loadString(TrashFailedId);
        text.replace(QLatin1String("%d"), QString::number(code));
        CServices::message(text, MsgIcon::Error, MsgButtons::Ok, TrashFailedId);
        // After a failure the entry stays only if the file still exists; an entry without a file
        // or a usable path is removed all the same.
        if (!path.isEmpty() && QFileInfo::exists(path)) return;
    }
    RemoveScriptName(row);
    // The entry that moved up is selected, or the new last one: deleting row 2 of three gives
    // min(2, 1) = 1. Deleting the only entry gives -1, no selection.
    m_scripts->setCurrentRow(std::min(row, m_scripts->count() - 1));
    UpdateControls(false);
}

void CCustomScriptEditorPaneDialog::SaveScript() {
    if (!m_open) return;
    // A file that cannot be written keeps the changes marked as unsaved.
    if (!SaveScriptFile(m_name, GetScriptText())) return;
    // From here on CloseScript keeps the list entry, also for a script that began as new or
    // copied.
    m_hasFile = true;
    SetModified(false);
    UpdateControls(false);
}

void CCustomScriptEditorPaneDialog::CloseScript() {
    if (!m_open) return;
    // The question comes only with unsaved changes, and answering No leaves everything as it is.
    if (m_modified && CServices::message(loadString(AbandonChangesId), MsgIcon::Question, MsgButtons::YesNo,
                                         AbandonChangesId) == IDNO)
        return;
    m_lines->clear();
    if (m_view) {
        m_view->ClearScript();
        m_view->update();
    }
    // Has to be cleared before UpdateControls, which unlocks the script list by it.
    m_open = false;
    SetModified(false);
    UpdateControls(false);
    // The script was never saved, so its name would stand in the list and the index without a
    // file.
    if (!m_hasFile) {
        const int row = m_scripts->currentRow();
        if (row >= 0) RemoveScriptName(row);
        // Needed again because the removal may have emptied the list, which disables it and the
        // commands that act on an entry.
        UpdateControls(false);
    }
}
