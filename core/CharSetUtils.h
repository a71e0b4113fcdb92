#pragma once
// The font character set of the library's dialogs: on a system whose default locale is Japanese the
// dialogs' fonts switch to the Shift-JIS character set so that Japanese text shows; elsewhere they
// keep their designed fonts. Each dialog calls this when it loads.

#include <cstdint>

#include "UserServiceInclude/ports/IForm.h"

namespace CharSetUtils {

/// The font character set number of Shift-JIS.
constexpr int32_t kShiftJisCharset = 128;

/// When the system locale is Japanese (1041), sets the character set of every control's font to
/// Shift-JIS; controls without a font are left alone. Any other locale, or a locale that cannot be
/// read, changes nothing. Never fails.
void SetFormCharset(IForm& form);

}  // namespace CharSetUtils
