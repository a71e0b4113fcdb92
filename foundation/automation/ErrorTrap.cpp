/*
 * Classifies the exception in flight as an AutomationError and hands errors to the trace log. The
 * header's trapping templates call the first function from their catch blocks and pass its result
 * to the second.
 */
#include "foundation/automation/ErrorTrap.h"

#include <new>

#include "foundation/trace/TraceLog.h"

AutomationError CurrentAutomationError() {
    try {
        // Rethrows the current exception only to sort it by type; with none being handled, a bare
        // throw calls std::terminate.
        throw;
    } catch (const AutomationError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler must stand before the general one
        // to keep its own number.
        return AutomationError(AutomationErrors::OutOfMemory, "", "Out of memory");
    } catch (const std::exception& error) {
        return AutomationError(AutomationErrors::InvalidProcedureCall, "", error.what());
    } catch (...) {
        return AutomationError(AutomationErrors::InvalidProcedureCall, "", "Unknown failure");
    }
}

void ReportTrappedError(const AutomationError& error, TrapContext context) {
    TraceLog::Instance().ReportError(error.Source(), error.Description(), error.HelpFile(), error.HelpContext(),
                                     error.Number(), context.Text(), 48, 0, 0);
}

void ReportTrappedError(const AutomationError& error, TrapContext context, const std::string& detail) {
    ReportTrappedError(AutomationError(error.Number(), error.Source(), error.Description() + detail, error.HelpFile(),
                                       error.HelpContext()),
                       context);
}
