#pragma once
#include <QString>

class CLumevoApp;

// The web pages of the Help category: the maker's news feed, issue tracker,
// newsletter and review pages, and the remote-support program's download page.
// Each is a fixed path on a site whose address is a setting.
class CFrameWebPages {
public:
    // The page's full address; empty when the command is no web page or its site is not set.
    static QString Address(const CLumevoApp& app, int commandId);
    // Opens the page; says so when its site's address is not set or no browser starts.
    static void Open(CLumevoApp& app, int commandId);
};
