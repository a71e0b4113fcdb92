#pragma once
// The name the application object and its collaborators report under.

#include <string>

/// "CHXDwgApp::" and the procedure name: the context of reports and error texts.
inline std::string QualifiedName(const std::string& procedure) { return "CHXDwgApp::" + procedure; }
