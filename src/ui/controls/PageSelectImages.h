#pragma once
#include <QPixmap>

// The pictures of the page select panel, drawn rather than loaded: the four
// 32 by 32 arrow buttons and the 160 by 32 page display backgrounds.
namespace PageSelectImages {
enum class Arrow { First, Previous, Next, Last };
enum class Display { ListAbove, ListBelow, NoList };

QPixmap ArrowButton(Arrow arrow);
QPixmap DisplayBackground(Display kind);
} // namespace PageSelectImages
