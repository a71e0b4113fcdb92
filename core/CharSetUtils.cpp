#include "core/CharSetUtils.h"

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/ErrorTrap.h"

namespace CharSetUtils {

// A dialog must open whatever happens here, so a locale that cannot be read counts as "not Japanese".
void SetFormCharset(IForm& form) {
    const int32_t locale = TryOr(0, [] { return SystemLocalePort().SystemDefaultLCID(); });
    if (locale != LocaleIds::Japanese) return;
    for (FormControl& control : form.Controls())
        if (control.Font) control.Font->Charset = kShiftJisCharset;
}

}  // namespace CharSetUtils
