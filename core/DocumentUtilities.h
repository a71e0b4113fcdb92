#pragma once
// Names of document codes: the revision status shown in the caption of an open drawing, and the
// engine's sheet-size code as the document proxy writes it to and reads it from the "SheetSizeOption"
// attribute of its "Document" element; and the repaint of a document's windows. Stateless; nothing
// here fails.

#include <cstdint>
#include <memory>
#include <string>

class IRuzDocument;

namespace DocumentUtilities {

/// "Submitted" for 2, "Checked" for 3, "Issued" for 4, "Current" for any other code.
std::string RevisionStatusName(int32_t status);
/// The name of an engine sheet-size code (-2 to 47); any other code gives "IsoA3Wide".
std::string SheetSizeName(int32_t sheetSize);
/// The code of a sheet-size name, compared without regard to letter case; an unknown name gives 31
/// ("IsoA3Wide"), not an error.
int32_t SheetSizeCode(const std::string& name);
/// Draws every window of the document again; failures are ignored.
void RepaintDocument(const std::shared_ptr<IRuzDocument>& document);

}  // namespace DocumentUtilities
