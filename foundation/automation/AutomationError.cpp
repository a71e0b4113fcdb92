/*
 * Builds the exception that carries an automation error, and raises the common one for an empty
 * object variable.
 */
#include "foundation/automation/AutomationError.h"

#include <utility>

// The base class is initialised first and copies the description, so moving it into the member
// afterwards leaves what() intact.
AutomationError::AutomationError(int32_t number, std::string source, std::string description,
                                 std::string helpFile, int32_t helpContext)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

void RaiseObjectVariableNotSet(std::string source) {
    throw AutomationError(AutomationErrors::ObjectVariableNotSet, std::move(source),
                          "Object variable or With block variable not set");
}
