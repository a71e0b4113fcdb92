/*
 * Translates document codes to names and back, and redraws a document's windows. Both sheet-size
 * functions read one ordered table, where a name's position is its code plus 2, and share one
 * fallback, so a code outside the table becomes 31 after a trip through its name.
 */
#include "core/DocumentUtilities.h"

#include <array>
#include <string_view>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace DocumentUtilities {

namespace {

// The engine's sheet-size codes from -2 up, by name. The names are stored in drawings' XML and the
// codes are the engine's: do not change or reorder them.
constexpr int32_t kFirstSheetSize = -2;
// The array size must match the names: 50 entries cover codes -2 to 47. A missing entry would
// leave an empty name at the end.
constexpr std::array<std::string_view, 50> kSheetSizeNames = {
    "CustomSheetSize",  "SameAsPrintSetup", "EngFolioTall",     "EngFolioWide",     "EngLegalTall", "EngLegalWide",
    "EngExecutiveTall", "EngExecutiveWide", "EngStatementTall", "EngStatementWide", "EngCom10Tall", "EngCom10Wide",
    "EngMonarchTall",   "EngMonarchWide",   "AnsiATall",        "AnsiAWide",        "AnsiBTall",    "AnsiBWide",
    "AnsiCTall",        "AnsiCWide",        "AnsiDTall",        "AnsiDWide",        "AnsiETall",    "AnsiEWide",
    "AnsiArchDTall",    "AnsiArchDWide",    "AnsiArchETall",    "AnsiArchEWide",    "IsoA5Tall",    "IsoA5Wide",
    "IsoA4Tall",        "IsoA4Wide",        "IsoA3Tall",        "IsoA3Wide",        "IsoA2Tall",    "IsoA2Wide",
    "IsoA1Tall",        "IsoA1Wide",        "IsoA0Tall",        "IsoA0Wide",        "IsoB5Tall",    "IsoB5Wide",
    "IsoB4Tall",        "IsoB4Wide",        "IsoC5Tall",        "IsoC5Wide",        "IsoDLTall",    "IsoDLWide",
    "IsoQuatroTall",    "IsoQuatroWide",
};
constexpr int32_t kFallbackSheetSize = 31;  // "IsoA3Wide"

}  // namespace

std::string RevisionStatusName(int32_t status) {
    switch (status) {
    case 2: return "Submitted";
    case 3: return "Checked";
    case 4: return "Issued";
    default: return "Current";
    }
}

std::string SheetSizeName(int32_t sheetSize) {
    // Widened to 64 bits because taking -2 away from a code near the 32-bit maximum would
    // overflow.
    const int64_t index = int64_t{sheetSize} - kFirstSheetSize;
    // The code is replaced, not the index, so the next line works the position out again: code 60
    // gives index 62, becomes 31 and reads position 33, "IsoA3Wide".
    if (index < 0 || index >= static_cast<int64_t>(kSheetSizeNames.size())) sheetSize = kFallbackSheetSize;
    return std::string(kSheetSizeNames[static_cast<size_t>(sheetSize - kFirstSheetSize)]);
}

int32_t SheetSizeCode(const std::string& name) {
    // The position found is shifted back by 2: "isoa4tall" matches position 30 and gives code 28.
    for (size_t index = 0; index < kSheetSizeNames.size(); ++index)
        if (EqualsIgnoringCase(kSheetSizeNames[index], name)) return static_cast<int32_t>(index) + kFirstSheetSize;
    return kFallbackSheetSize;
}

void RepaintDocument(const std::shared_ptr<IRuzDocument>& document) {
    // Two traps are nested here: this one covers a missing document or window list, the inner one
    // a single window, so one that cannot repaint does not keep the later ones from being drawn.
    // Positions count from 1.
    TryOr(false, [&] {
        const auto windows = RuzRequire(document).Windows();
        for (int32_t position = 1; position <= RuzRequire(windows).Count(); ++position)
            TryOr(false, [&] {
                windows->Item(position)->Repaint();
                return true;
            });
        return true;
    });
}

}  // namespace DocumentUtilities
