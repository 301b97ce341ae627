#include "LumevoApp.h"

void CLumevoApp::LoadTalkThemeMap(TalkThemeMap& themes) {
    // Every row read carries its theme, an empty one included.
    QMap<quint16, QString> read;
    LoadTalkThemeMap(read);
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        themes.insert(it.key(), it.value());
}
