#pragma once
// Names the library shows the user or sends to the server, kept in one place. The server and the
// users' eyes rely on them: do not change them.

namespace HXNames {
/// The server component every data-service call of the library names.
constexpr char ServerComponent[] = "HXDBPFDSvcs.Main";
/// The application name the session carries, also the title of the library's message boxes.
constexpr char ApplicationName[] = "DO Ravidar Uriroz";
/// The layer of a drawing's items that the server has announced but not yet placed for good; the
/// drawings keep it.
constexpr char PendingLayer[] = "_Pending";
}  // namespace HXNames
