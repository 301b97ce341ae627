/*
 * Builds a question box about one talk and fills it from a details record that the caller owns.
 * The constructor makes the widgets and layout with empty texts; OnInitDialog puts in the texts
 * once the details pointer has been set. CExchangeConfirmPrompt ties the steps together: it
 * creates the dialog, hands over the details, runs it and passes the answer code back. The details
 * must be set before DoModal, which otherwise returns without showing anything.
 */
#include "ConfirmTalkDlg.h"

#include "Hyperlink.h"
#include "LumevoApp.h"
#include "MessageBoxService.h"
#include "UiText.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Numbers of stored texts: the prompt takes the talk's date as its insert, the heading takes the
// coordinator's name.
constexpr int PromptId = 12373;
constexpr int CoordinatorHeadingId = 5048;

// Plain text keeps Qt from reading notes that contain "<" or "&" as markup. The label has no
// parent yet; the layout it is added to gives it one.
QLabel* ConfirmTalkLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A link where the dialog keeps its place for it: centred, one line, with its tool tip.
CHyperlink* ConfirmTalkLink(const QString& text, const char* name, QWidget* font) {
    // The font comes from the dialog itself, whose base class is already constructed when the
    // member initializers call this.
    auto* link = new CHyperlink(text);
    link->setObjectName(QString::fromLatin1(name));
    link->SetTextPosition(3, 1);
    link->SetLinkFont(&font->font(), false);
    link->SetWordWrap(false);
    link->ActivateToolTip(true);
    return link;
}

// Without an application object the stored text comes back with its inserts not filled in.
QString ConfirmTalkFormat(int id, const QStringList& inserts) {
    if (CLumevoApp* app = AfxGetApp()) return app->FormatString(id, inserts);
    return LoadUiString(id);
}
} // namespace

CConfirmTalkDlg::CConfirmTalkDlg(QWidget* parent)
    : CDialogBase(parent), m_icon(new QLabel), m_prompt(ConfirmTalkLabel("prompt")),
      m_talk(ConfirmTalkLabel("talk")), m_speakerNotes(ConfirmTalkLabel("speakerNotes")),
      m_coordinatorNotes(ConfirmTalkLabel("coordinatorNotes")), m_speakerGroup(new QGroupBox),
      m_coordinatorGroup(new QGroupBox),
      m_speakerLink(ConfirmTalkLink(QStringLiteral("Speaker Link"), "speakerLink", this)),
      m_congregationLink(ConfirmTalkLink(QStringLiteral("Congregation Link"), "congregationLink", this)) {
    setObjectName(QStringLiteral("ConfirmTalkDlg"));
    setWindowTitle(QStringLiteral("Tessary"));
    m_icon->setObjectName(QStringLiteral("questionIcon"));
    m_speakerGroup->setObjectName(QStringLiteral("speakerHeading"));
    m_coordinatorGroup->setObjectName(QStringLiteral("coordinatorHeading"));

    // A layout set on a group box makes the box the parent of the notes and link, so they are
    // deleted with it.
    auto* speakerLayout = new QVBoxLayout(m_speakerGroup);
    speakerLayout->addWidget(m_speakerNotes);
    speakerLayout->addWidget(m_speakerLink);
    auto* coordinatorLayout = new QVBoxLayout(m_coordinatorGroup);
    coordinatorLayout->addWidget(m_coordinatorNotes);
    coordinatorLayout->addWidget(m_congregationLink);

    auto* yes = new QPushButton(QStringLiteral("&Yes"));
    auto* no = new QPushButton(QStringLiteral("&No"));
    yes->setObjectName(QStringLiteral("yesButton"));
    no->setObjectName(QStringLiteral("noButton"));
    // Enter answers Yes unless another button has the focus.
    yes->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();

    auto* question = new QHBoxLayout;
    question->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_prompt);
    texts->addWidget(m_talk);
    question->addLayout(texts, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_speakerGroup, 1);
    groups->addWidget(m_coordinatorGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addLayout(groups, 1);
    layout->addLayout(buttons);
    resize(560, 320);
    // Each button ends the dialog with its own code, so the caller can tell a No from a dialog
    // that was merely closed.
    connect(yes, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(no, &QPushButton::clicked, this, [this] { done(IDNO); });
}

int CConfirmTalkDlg::DoModal() {
    if (!m_pDetails) return IDCANCEL;
    return CDialogBase::DoModal();
}

void CConfirmTalkDlg::OnInitDialog() {
    if (!m_pDetails) return;
    const CConfirmTalkDetails& details = *m_pDetails;
    // The style supplies both the icon and its size, so the question mark matches the platform's
    // message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    // Joined by hand: names and themes from the database are shown as they are.
    m_speakerGroup->setTitle(details.m_strSpeaker + QStringLiteral(" (") + details.m_strCongregation +
                             QStringLiteral("):"));
    // Talk number 45 with the theme "Hope" reads "(45) Hope".
    m_talk->setText(u'(' + details.m_strTalkNumber + QStringLiteral(") ") + details.m_strTheme);
    m_coordinatorGroup->setTitle(ConfirmTalkFormat(CoordinatorHeadingId, {details.m_strCoordinator}));
    m_speakerNotes->setText(details.m_strSpeakerNotes);
    m_coordinatorNotes->setText(details.m_strCoordinatorNotes);
    // Only the date part is shown, in the short format of the system locale; a time in the details
    // is dropped.
    m_prompt->setText(ConfirmTalkFormat(
        PromptId, {QLocale::system().toString(details.m_dtDate.date(), QLocale::ShortFormat)}));
    // The visible link words stay fixed, and the value from the details appears as the tool tip.
    m_speakerLink->SetToolTipText(details.m_strSpeakerLink);
    m_congregationLink->SetToolTipText(details.m_strCongregationLink);
}

// The dialog keeps just a pointer to the details, which is enough because the caller's object
// lives until this modal call returns. With no active window the dialog simply has no parent.
int CExchangeConfirmPrompt::ConfirmTalk(const CConfirmTalkDetails& details) {
    CConfirmTalkDlg dialog(QApplication::activeWindow());
    dialog.SetTalkDetails(&details);
    return dialog.DoModal();
}
