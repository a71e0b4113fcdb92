/*
 * Checks that the variant holds text, then cuts it into the four fields in one pass of the
 * tokeniser.
 */
#include "app/DocumentReference.h"

#include <cstdint>

#include "core/StringUtilities.h"
#include "foundation/automation/AutomationError.h"

DocumentReference DocumentReference::Read(const Variant& reference) {
    if (reference.Type() != VariantType::String)
        throw AutomationError(AutomationErrors::TypeMismatch, "CHXDwgApp.cls", "invalid argument type");
    const std::string text = reference.ToText();
    DocumentReference fields;
    // The same variable is start and result of each read, so every field resumes where the one
    // before it stopped.
    int32_t position = 1;
    for (std::string* field : {&fields.ServerReference, &fields.Status, &fields.LoadMode, &fields.Target})
        StringUtilities::GetNextToken(text, position, position, *field, "", "");
    return fields;
}
