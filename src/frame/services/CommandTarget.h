#pragma once
#include <optional>

// A window on the command route before the main frame: the active document's
// view and the document behind it. It serves the commands it knows; the others
// go on along the route.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // True when the command was served here.
    virtual bool OnCommand(int id) = 0;
    // Its own enabling of the command, or none to leave it to the frame.
    virtual std::optional<bool> IsCommandEnabled(int id) const = 0;
};
