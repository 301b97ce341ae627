#pragma once
#include <QIcon>
#include <QList>

// The six 16 x 16 images of the talk titles tree, drawn here.
class CTalkTreeImages {
public:
    enum Image { Blank = 0, DigitalMedia = 1, Talk = 2, ExcludedTalk = 3, Line = 4, Section = 5, Count = 6 };

    static QList<QIcon> Create();
};
