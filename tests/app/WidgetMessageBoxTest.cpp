/*
 * Shows real message boxes through WidgetMessageBox and checks their text, text format and result.
 * Since showing a box blocks, a timer started beforehand reads the box and clicks a button from
 * inside the box's own event loop.
 */
#include "AppWindowServices.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Shows the request and, once the box is up, reads its text and clicks the button.
struct Shown {
    int result = 0;
    QString text;
    // Starts as AutoText, so PlainText can only have come from the box.
    Qt::TextFormat format = Qt::AutoText;
};

Shown showAndClick(const MessageRequest& request, QMessageBox::StandardButton click) {
    Shown shown;
    // Must be queued before show(), which returns only after the click. A failed ASSERT here
    // leaves just the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.text = box->text();
        shown.format = box->textFormat();
        box->button(click)->click();
    });
    WidgetMessageBox service;
    shown.result = service.show(request);
    return shown;
}
} // namespace

TEST(WidgetMessageBoxTest, TextIsPlainAndButtonsAnswerWithTheirIds) {
    struct Case {
        const char* text;
        MsgButtons buttons;
        QMessageBox::StandardButton click;
        int result;
    };
    // Text such as <Code> or <b> must appear literally; Qt could take it for markup if the box
    // guessed the format.
    const Case cases[] = {
        {"The field <Code> is invalid for the current table <Title>.", MsgButtons::Ok, QMessageBox::Ok, IDOK},
        {"<b>Replace?</b>", MsgButtons::YesNo, QMessageBox::No, IDNO},
        {"Retry?", MsgButtons::RetryCancel, QMessageBox::Cancel, IDCANCEL},
    };
    for (const Case& c : cases) {
        MessageRequest request;
        request.text = QString::fromLatin1(c.text);
        request.buttons = c.buttons;
        request.icon = MsgIcon::Error;
        const Shown shown = showAndClick(request, c.click);
        EXPECT_EQ(shown.format, Qt::PlainText) << c.text;
        EXPECT_EQ(shown.text, request.text);
        EXPECT_EQ(shown.result, c.result) << c.text;
    }
}
