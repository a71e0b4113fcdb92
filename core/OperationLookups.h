#pragma once
// What one operation has already found on the engine, so that it does not ask again: the library's
// own attribute sets of the objects it touched (and which of them are absent), the attributes of
// sets it looked into, and the paths of sheets and documents. Every engine call crosses an
// automation interface into the editor, and one item's read used to look the same set up a dozen
// times.
//
// An operation is a read or write of one item's state, an attach, or one element of a server
// message: the outermost Scope opens it, inner scopes share it, and everything found is forgotten
// when the outermost closes, or between two elements of a message once it has kept a great deal.
// Nothing is held across operations: between two messages the user may remove a set, delete a
// layer or reopen a drawing.
//
// Only what cannot change behind the library's back within one operation is kept:
//   - sets that the library alone adds and removes, each time through HXCnst, which tells the
//     lookups (KeepSet, ForgetSet): its own, and the allowed connect angles; the editor's other sets
//     ("_SmartText", "_SymbolBehaviour", ...) that components add as they please are asked for
//     every time;
//   - attribute handles, which stay valid while held (attributes are never removed), and the values
//     read and written through HXCnst::ReadValue and WriteValue, the only way the library reads and
//     writes the attributes whose values are kept;
//   - the members of a symbol, which come from its file;
//   - the path of a sheet or a document, and the sheet or document a step of a path names: they
//     change only with a document's client id or when a document closes, which call ForgetContainers.
//
// Outside any scope nothing is kept and every lookup asks the engine, as before.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/Variant.h"

class OperationLookups {
public:
    /// Opens the operation's lookups when none is open; an inner scope shares the outer one's.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool outermost_;
    };

    /// One element of a message is done and the next is about to start: a message that has kept a
    /// great deal (a whole drawing opened in one element list) starts afresh, so that what it keeps
    /// does not grow with it. Nothing found may be in use.
    static void BetweenElements();

    /// What the operation knows of the object's set: the set, nothing when it is known to be absent,
    /// or no answer (not looked up yet, no operation open, or a set the lookups do not keep).
    static std::optional<std::shared_ptr<IRuzAttributeSet>> KnownSet(const IRuzObject& object, std::string_view setName);
    /// Keeps what a lookup, a definition or a removal found: the set, or nothing for an absent one.
    /// Sets outside the library's schema are not kept.
    static void KeepSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName,
                        std::shared_ptr<IRuzAttributeSet> set);
    /// Keeps a set the library has just added, empty: of the library's own sets, whose attributes it
    /// adds only through HXCnst, every attribute the operation has not kept is absent.
    static void KeepAddedSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName,
                             const std::shared_ptr<IRuzAttributeSet>& set);
    /// The set is about to change in a way whose outcome is not yet known (a removal that may fail):
    /// it is asked of the engine again, and should it stay, so is every attribute not kept.
    static void ForgetSet(const IRuzObject& object, std::string_view setName);

    /// The attribute of that name the operation found in the set before; nothing otherwise.
    static std::shared_ptr<IRuzAttribute> KnownAttribute(const IRuzAttributeSet& set, std::string_view name);
    /// Whether the set is known to lack that attribute (see KeepAddedSet).
    static bool KnownAbsent(const IRuzAttributeSet& set, std::string_view name);
    /// The name of the set when the operation found it as one of the library's own (through
    /// KeepSet), whose attributes the library adds only through HXCnst; nothing otherwise.
    static const char* OwnSetName(const IRuzAttributeSet& set);
    /// Whether every attribute of one of the library's own sets past those its table defines (the
    /// few an item gains as it goes) is kept, through KeepAttribute: a name past the table that the
    /// operation has not kept is absent until it ends.
    static bool PastTableKnown(const IRuzAttributeSet& set);
    static void KeepPastTableKnown(const IRuzAttributeSet& set);
    /// Keeps a handle found or defined; `type`, when known (a definition), lets written values be kept.
    static void KeepAttribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name,
                              std::shared_ptr<IRuzAttribute> attribute, VariantType type = VariantType::Empty);

    /// Keeps an attribute just defined under a name of the library's that lives as long as the
    /// program, at its position when known (0 otherwise).
    static void KeepDefinedAttribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name, int32_t position,
                                     const std::shared_ptr<IRuzAttribute>& attribute, VariantType type);

    /// The attribute at that position (1 for the first) the operation found or defined before;
    /// nothing otherwise.
    static std::shared_ptr<IRuzAttribute> KnownAttributeAt(const IRuzAttributeSet& set, int32_t position);
    static void KeepAttributeAt(const std::shared_ptr<IRuzAttributeSet>& set, int32_t position,
                                std::shared_ptr<IRuzAttribute> attribute);

    /// The value the operation last read or wrote through HXCnst::ReadValue/WriteValue; no answer
    /// otherwise.
    static const Variant* KnownValue(const IRuzAttributeSet& set, std::string_view name);
    /// Keeps a value read from the engine, which has the attribute's type.
    static void KeepReadValue(const IRuzAttributeSet& set, std::string_view name, const Variant& value);
    /// Keeps a value written when the engine stores it as it is (its type is the attribute's, or it
    /// is Empty); forgets it otherwise, since the engine converts it.
    static void KeepWrittenValue(const IRuzAttributeSet& set, std::string_view name, const Variant& value);

    /// The kind of object (its engine type), which never changes, as the operation read it before.
    static std::optional<int32_t> KnownType(const IRuzObject& object);
    static void KeepType(const std::shared_ptr<IRuzObject>& object, int32_t type);

    /// The path of a sheet or document the operation built before; nothing otherwise.
    static const std::string* KnownPath(const IRuzObject& container);
    static void KeepPath(const std::shared_ptr<IRuzObject>& container, const std::string& path);
    /// A symbol's members as far as the operation has read them, names in position order. A symbol
    /// takes its members from its file, and they do not change while one operation runs.
    struct SymbolMembers {
        std::shared_ptr<IRuzObjects> Members;  ///< nothing until asked for
        int32_t Count = -1;                    ///< -1 until asked for
        std::vector<std::string> Names;
    };
    /// What the operation has read of the symbol's members; nothing outside an operation.
    static SymbolMembers* MembersOf(const std::shared_ptr<IRuzObject>& symbol);

    /// The document or sheet that one step of a path named under the application or a document
    /// before; nothing otherwise.
    static std::shared_ptr<IRuzObject> KnownChild(const IRuzObject& container, std::string_view step);
    static void KeepChild(const std::shared_ptr<IRuzObject>& container, std::string_view step,
                          std::shared_ptr<IRuzObject> child);
    /// A document's client id changed, or a document is closing: every path of a sheet or document,
    /// and every step resolved to one, is wrong now.
    static void ForgetContainers();
};
