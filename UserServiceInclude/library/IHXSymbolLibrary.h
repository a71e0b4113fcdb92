#pragma once
// The symbol library folder the client uses, as the configuration resolved it at logon.

#include <optional>
#include <string>

#include "UserServiceInclude/ports/IFileSystem.h"
#include "foundation/automation/AutomationObject.h"

class IHXSymbolLibrary : public virtual AutomationObject {
public:
    /// The folder as text; empty when none was configured.
    virtual std::string Path() = 0;
    /// The folder itself; nothing when it does not exist.
    virtual std::optional<FileSystemItem> Folder() = 0;
    /// Stores a folder in the user's registry for the product's other tools; the folder in use does
    /// not change.
    virtual void SetPath(const std::string& path) = 0;
};
