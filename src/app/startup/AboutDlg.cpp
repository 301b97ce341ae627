/*
 * Builds the whole About dialog in its constructor: a product group, a credits group and an OK
 * button, stacked in one vertical layout. linkLabel makes each clickable address and gives it an
 * object name by which it can be found. The widgets belong to Qt parents, so they are deleted with
 * the dialog and need no members.
 */
#include "AboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// A link that opens the address it shows.
QLabel* linkLabel(QWidget* parent, const QString& objectName, const QString& address) {
    // The prefix is 7 characters long; it stays in the link target and is left out of the visible
    // text only.
    const QString shown = address.startsWith(QLatin1String("mailto:")) ? address.mid(7) : address;
    // Both texts are escaped, so a quote or ampersand in an address cannot break the markup. They
    // go into one arg() call, because chained calls could take a "%2" inside the address for the
    // second placeholder.
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), shown.toHtmlEscaped()), parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    // Without this QLabel only emits linkActivated on a click, and no address would open.
    label->setOpenExternalLinks(true);
    return label;
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDlg"));
    setWindowTitle(QStringLiteral("About Tessary"));
    auto* layout = new QVBoxLayout(this);

    auto* product = new QGroupBox(QStringLiteral("Tessary 2023"), this);
    auto* productLayout = new QFormLayout(product);
    auto* icon = new QLabel(product);
    // Taken from the style in force when the dialog is built.
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
    productLayout->addRow(icon, new QLabel(QStringLiteral("Version 23.0.3"), product));
    productLayout->addRow(
        new QLabel(QStringLiteral("Copyright \u00A9 Lumevo. All rights reserved."), product));
    // The maker's addresses are placeholders until real ones are configured.
    productLayout->addRow(
        QStringLiteral("Email:"),
        linkLabel(product, QStringLiteral("linkEmail"), QStringLiteral("mailto:support@tessary.example")));
    productLayout->addRow(QStringLiteral("Website:"), linkLabel(product, QStringLiteral("linkWebsite"),
                                                                QStringLiteral("https://tessary.example/")));
    productLayout->addRow(
        QStringLiteral("Support Forum:"),
        linkLabel(product, QStringLiteral("linkForum"), QStringLiteral("https://tessary.example/forum/")));
    layout->addWidget(product);

    auto* credits = new QGroupBox(QStringLiteral("Credits"), this);
    auto* creditsLayout = new QFormLayout(credits);
    creditsLayout->addRow(QStringLiteral("Graphics:"),
                          linkLabel(credits, QStringLiteral("linkGraphics"),
                                    QStringLiteral("https://tessary.example/graphics/")));
    creditsLayout->addRow(
        QStringLiteral("Some ribbon images obtained from:"),
        linkLabel(credits, QStringLiteral("linkRibbon"), QStringLiteral("https://tessary.example/images/")));
    layout->addWidget(credits);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box closes nothing by itself; this connection makes OK end the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
