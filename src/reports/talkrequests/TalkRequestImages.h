#pragma once
#include <QIcon>
#include <QList>

// The six 16-pixel pictures of the talk request tree, by TalkRequestImage index:
// blank, a photograph, a yellow note, a grey note, a pencil, a red magnifier.
QList<QIcon> TalkRequestImages();
