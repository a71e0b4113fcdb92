#pragma once
// The error every late-bound call, server call and library procedure raises: the automation model's
// error object (number, source, description, help file and context) carried as a C++ exception.
// Procedures under an error trap catch it at their boundary (see ErrorTrap.h); the rest let it pass.

#include <cstdint>
#include <stdexcept>
#include <string>

class AutomationError : public std::runtime_error {
public:
    AutomationError(int32_t number, std::string source, std::string description,
                    std::string helpFile = {}, int32_t helpContext = 0);

    int32_t Number() const { return number_; }
    const std::string& Source() const { return source_; }
    const std::string& Description() const { return description_; }
    const std::string& HelpFile() const { return helpFile_; }
    int32_t HelpContext() const { return helpContext_; }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    int32_t helpContext_;
};

/// Error numbers of the automation runtime that the stand-ins and conversions raise. They are the
/// numbers callers test for; do not change them.
namespace AutomationErrors {
constexpr int32_t InvalidProcedureCall = 5;   ///< "Invalid procedure call or argument"
constexpr int32_t Overflow = 6;               ///< "Overflow"
constexpr int32_t OutOfMemory = 7;            ///< "Out of memory"
constexpr int32_t SubscriptOutOfRange = 9;    ///< "Subscript out of range"
constexpr int32_t TypeMismatch = 13;          ///< "Type mismatch"
constexpr int32_t PathNotFound = 76;          ///< "Path not found", from the file system
constexpr int32_t ObjectRequired = 424;       ///< "Object required"
constexpr int32_t MemberNotFound = 438;       ///< "Object doesn't support this property or method"
constexpr int32_t InvalidArgument = 440;      ///< automation error on a bad argument
constexpr int32_t KeyAlreadyUsed = 457;       ///< "This key is already associated with an element of this collection"
constexpr int32_t InvalidUseOfNull = 94;      ///< "Invalid use of Null"
constexpr int32_t ObjectVariableNotSet = 91;  ///< "Object variable or With block variable not set"
constexpr int32_t LibraryError = 9999;        ///< raised by the library's own classes, source the class
}  // namespace AutomationErrors

/// Raises 91 ("Object variable or With block variable not set") from `source`: what a call on an
/// object variable that holds nothing raises, so every such check fails with the same number and text.
[[noreturn]] void RaiseObjectVariableNotSet(std::string source);
