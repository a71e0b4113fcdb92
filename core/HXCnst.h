#pragma once
// The schema of the attribute sets the library keeps on engine objects: every set name, and for each
// set its attributes in definition order with their types and initial values. All lasting proxy
// state lives in these sets, inside the drawing file, so this module is the one place that defines,
// hands out and removes them. Proxies read and write attributes through the sets it hands out; the
// proxy factory defines the sets of a new object; the document proxy strips them.
//
// Define operations give the set back only when they defined it: a set already present gives
// nothing (read it with GetAttributeSet). Failures are handled as each operation says below.

#include <memory>
#include <string>
#include <string_view>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/engine/IRuzObject.h"

namespace HXCnst {

/// Names of the attribute sets: stored in drawings, so they must never change.
inline constexpr const char* kAnnotationItemSet = "HXAnnotationItem";    ///< every drawing item with a proxy
inline constexpr const char* kPresentedObjectSet = "HXPresentedObject";  ///< the server object an item represents
inline constexpr const char* kDocumentSet = "HXDocument";                ///< the engine document of a drawing
inline constexpr const char* kLabelSet = "HXLabel";                      ///< smart labels
inline constexpr const char* kConnFeatureSet = "HXConnFeature";          ///< connect points of connectors
inline constexpr const char* kConnFeatureDefSet = "HXConnFeatureDef";    ///< connector-feature definitions
inline constexpr const char* kArrowSet = "HXArrow";                      ///< arrows
inline constexpr const char* kConnectorSet = "HXConnector";              ///< connectors; defined by the connector proxy
inline constexpr const char* kEquipmentAnnotationSet = "HXEquipmentAnnotation";  ///< only removed, from old drawings
/// The editor's own set on a smart label's text boxes that are fields.
inline constexpr const char* kSmartTextSet = "_SmartText";
/// The editor's own set of allowed connect angles on connect points and their definitions.
inline constexpr const char* kConnectAnglesSet = "_ConnectPoint";
/// The editor's own set a symbol or smart label keeps its behaviour in, written by the symbol
/// behaviour component.
inline constexpr const char* kSymbolBehaviourSet = "_SymbolBehaviour";

/// Attributes of "HXAnnotationItem" an item gains only while it is loose: the reference it came with
/// and could not follow, as the server sent it, so that what it sends still names it. A hung item
/// keeps its `AssemblyReference` element; a pipe the server reference of each end's connect point.
inline constexpr const char* kLooseOwner = "LooseOwner";
inline constexpr const char* kLooseStart = "LooseStart";
inline constexpr const char* kLooseEnd = "LooseEnd";

/// The object's set of that name, or nothing when the object reports none. Any failure (no object,
/// an engine call failing) is reported with the context "GetAttributeSet" and gives nothing.
std::shared_ptr<IRuzAttributeSet> GetAttributeSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName);
/// The same lookup for callers that must tell a failing engine from a missing set: failures pass
/// to the caller. Within an operation (OperationLookups) the library's own sets are asked of the
/// engine once.
std::shared_ptr<IRuzAttributeSet> FindAttributeSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName);

/// Whether the object has the set, for callers that do not use it. Failures pass to the caller.
bool HasAttributeSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName);
/// Adds an empty set of that name (the object must have none) and gives it back. Failures pass.
std::shared_ptr<IRuzAttributeSet> AddAttributeSet(const std::shared_ptr<IRuzObject>& object, const std::string& setName);
/// Removes the set; a set that is absent, or any failure, does nothing.
void RemoveSet(const std::shared_ptr<IRuzObject>& object, const std::string& setName);
/// The set's attribute of that name, the one way the library reaches an attribute: within an
/// operation (OperationLookups) it is asked of the engine once. A name the set lacks fails as the
/// set's own lookup does; failures pass to the caller.
std::shared_ptr<IRuzAttribute> Attribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name);
/// The set's attribute at that position (1 for the first), found as Attribute finds one by name.
std::shared_ptr<IRuzAttribute> AttributeAt(const std::shared_ptr<IRuzAttributeSet>& set, int32_t position);
/// The attribute's value, and the one way to write it: within an operation a value read or written
/// is not read from the engine again. Attributes read through ReadValue are written only through
/// WriteValue. Failures pass to the caller.
Variant ReadValue(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name);
void WriteValue(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name, const Variant& value);
/// The same for an attribute that may be missing: nothing when the set has none. Within an
/// operation, a name past the table of one of the library's own sets is answered from the
/// attributes past the table, read once, so that no lookup of a missing one has the engine fail.
/// Failures pass.
std::shared_ptr<IRuzAttribute> FindAttribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name);
/// The same, asked of the engine each time, the attributes by position from `from` on (then from the
/// first): nothing is made to fail.
std::shared_ptr<IRuzAttribute> FindAttribute(IRuzAttributeSet& set, const std::string& name, int32_t from = 1);
/// The set's attribute, added first with the type when the set lacks it (sets written before the
/// attribute was known). Failures pass to the caller.
std::shared_ptr<IRuzAttribute> AttributeAddedWhenMissing(const std::shared_ptr<IRuzAttributeSet>& set,
                                                         const std::string& name, VariantType type);

/// A text attribute the set gains only once it holds some text: "" when the set lacks it, and ""
/// written to a set without it adds nothing, so a drawing stored before it reads and writes as
/// before. Failures pass to the caller.
std::string ReadOptionalText(const std::shared_ptr<IRuzAttributeSet>& set, const char* name);
void WriteOptionalText(const std::shared_ptr<IRuzAttributeSet>& set, const char* name, const std::string& text);

/// Define the set when the object lacks it, each attribute in schema order with its initial value;
/// nothing when the set was there. A failure stops the definition silently and gives nothing; the set
/// partly defined is removed, and stays only when its removal fails too.
std::shared_ptr<IRuzAttributeSet> CreateAnnotationItemAttributeSet(const std::shared_ptr<IRuzObject>& object);
std::shared_ptr<IRuzAttributeSet> CreatePresentedObjectAttributeSet(const std::shared_ptr<IRuzObject>& object);
std::shared_ptr<IRuzAttributeSet> CreateLabelAttributeSet(const std::shared_ptr<IRuzObject>& object);
std::shared_ptr<IRuzAttributeSet> CreateConnFeatureAttributeSet(const std::shared_ptr<IRuzObject>& object);
std::shared_ptr<IRuzAttributeSet> CreateConnFeatureDefAttributeSet(const std::shared_ptr<IRuzObject>& object);
std::shared_ptr<IRuzAttributeSet> CreateArrowAttributeSet(const std::shared_ptr<IRuzObject>& object);

/// Defines "HXDocument" when absent and gives it back. When present, upgrades it in place: the
/// attributes added since the first drawings are appended when missing (each failure ignored, the
/// existing values kept) and the result is nothing. A failure of a first definition is reported
/// with the context "CreateDocumentAttributeSet" and gives nothing.
std::shared_ptr<IRuzAttributeSet> CreateDocumentAttributeSet(const std::shared_ptr<IRuzObject>& object);

/// `IgnoreModify` of the object's "HXAnnotationItem"; False when the set is absent or on failure.
bool GetIgnoreModify(const std::shared_ptr<IRuzObject>& object);
/// Writes `IgnoreModify` of the object's "HXAnnotationItem" when it has the set; does nothing
/// otherwise or on failure.
void SetIgnoreModify(const std::shared_ptr<IRuzObject>& object, bool value);

/// The object's allowed connect angles; nothing without them. Failures pass to the caller.
std::shared_ptr<IRuzAttributeSet> FindConnectAnglesSet(const std::shared_ptr<IRuzObject>& object);
/// Adds an empty set of allowed connect angles (the object must have none) and gives it back.
/// Failures pass to the caller.
std::shared_ptr<IRuzAttributeSet> AddConnectAnglesSet(const std::shared_ptr<IRuzObject>& object);

/// Remove one set from the object; a set that is absent, or any failure, does nothing.
void RemovePresentedObjectAttributeSet(const std::shared_ptr<IRuzObject>& object);
void RemoveAnnotationItemAttributeSet(const std::shared_ptr<IRuzObject>& object);
void RemoveConnectAnglesSet(const std::shared_ptr<IRuzObject>& object);
void RemoveSymbolBehaviourSet(const std::shared_ptr<IRuzObject>& object);
void RemoveConnectorAttributeSet(const std::shared_ptr<IRuzObject>& object);
void RemoveEquipmentAnnotationAttributeSet(const std::shared_ptr<IRuzObject>& object);
void RemoveDocumentAttributeSet(const std::shared_ptr<IRuzObject>& object);
void RemoveLabelAttributeSet(const std::shared_ptr<IRuzObject>& object);
void RemoveArrowAttributeSet(const std::shared_ptr<IRuzObject>& object);

}  // namespace HXCnst
