/*
 * Turns a MessageRequest into a dialog laid out from top to bottom: icon beside instruction and
 * content, then the OK button, then an optional footer. The constructor does all the building, and
 * afterwards only two signals matter: OK accepts the dialog, and a footer link goes to openLink,
 * which filters it by scheme before the launcher gets it.
 */
#include "TaskDialog.h"
#include "Services.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The constructor adds no icon for None, so that case only completes the switch. Without a default
// label, a compiler that checks switches can point out a new MsgIcon value.
QStyle::StandardPixmap pixmapFor(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgIcon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case MsgIcon::Information:
    case MsgIcon::None:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

QLabel* iconLabel(QStyle::StandardPixmap pixmap, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(pixmap, nullptr, parent).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}
} // namespace

CTaskDialog::CTaskDialog(const MessageRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("taskDialog"));
    setWindowTitle(request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption);

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    if (request.icon != MsgIcon::None) body->addWidget(iconLabel(pixmapFor(request.icon), 32, this));
    auto* texts = new QVBoxLayout;
    auto* instruction = new QLabel(request.mainInstruction, this);
    instruction->setObjectName(QStringLiteral("taskDialogInstruction"));
    instruction->setTextFormat(Qt::PlainText);
    QFont bigger = instruction->font();
    bigger.setBold(true);
    // Scales the style's own font size, so 10 points become 12.
    bigger.setPointSizeF(bigger.pointSizeF() * 1.2);
    instruction->setFont(bigger);
    instruction->setWordWrap(true);
    texts->addWidget(instruction);
    // Paths and system texts are shown as they are, never as markup.
    auto* content = new QLabel(request.text, this);
    content->setObjectName(QStringLiteral("taskDialogContent"));
    content->setTextFormat(Qt::PlainText);
    content->setWordWrap(true);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(content);
    // Stretch 1 gives the texts all spare width, while the icon keeps its 32 pixels.
    body->addLayout(texts, 1);
    layout->addLayout(body);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("taskDialogOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    if (!request.footer.isEmpty()) {
        auto* footer = new QHBoxLayout;
        footer->addWidget(iconLabel(QStyle::SP_MessageBoxInformation, 16, this));
        auto* footerText = new QLabel(request.footer, this);
        footerText->setObjectName(QStringLiteral("taskDialogFooter"));
        // Links need markup here, so a "<" or "&" in request.footer is read as markup too.
        footerText->setTextFormat(Qt::RichText);
        footerText->setWordWrap(true);
        footerText->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // QLabel emits linkActivated only while its openExternalLinks stays off, which is the
        // default.
        connect(footerText, &QLabel::linkActivated, this, &CTaskDialog::openLink);
        footer->addWidget(footerText, 1);
        layout->addLayout(footer);
    }

    if (request.wide) {
        // Multiplying first matters in whole numbers: 1920 * 40 / 100 gives 768, while 40 / 100
        // alone would be 0.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setMinimumWidth(screen->geometry().width() * 40 / 100);
    }
}

void CTaskDialog::openLink(const QString& link) {
    // The footer holds the support mail address; nothing else is followed.
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    // Web addresses pass as well as mail; a link with another scheme, such as file, does nothing
    // and shows no message.
    if (scheme == QStringLiteral("mailto") || scheme == QStringLiteral("https") ||
        scheme == QStringLiteral("http"))
        CServices::launcher().openUrl(url);
}
