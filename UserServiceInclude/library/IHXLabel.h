#pragma once
// A smart label's proxy as callers see it beside IHXObject: the label symbol it was placed from
// (name and check number, also reachable as its definition), its frame and process case, whether the
// server still needs its definition, the item it reports on, and its fields, each handed out as an
// object whose state is the label's element carrying that one field. Members in slot order.

#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXObject.h"
#include "foundation/automation/AutomationObject.h"

/// The label symbol a label was placed from; reads and writes through its label.
class IHXLabelDefinition : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual std::string Checksum() = 0;
    virtual void SetChecksum(const std::string& checksum) = 0;
};

class IHXLabel : public virtual AutomationObject {
public:
    virtual std::shared_ptr<IHXLabelDefinition> Definition() = 0;
    /// The label symbol's name; "" without the "HXLabel" set, whose absence the setters pass over.
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& name) = 0;
    /// The check number of the label's symbol behaviour, as decimal text; "" while detached, when
    /// the setter does nothing. A text that is no number fails to convert.
    virtual std::string Checksum() = 0;
    virtual void SetChecksum(const std::string& checksum) = 0;
    virtual std::string Frame() = 0;
    virtual void SetFrame(const std::string& frame) = 0;
    virtual std::string ProcessCase() = 0;
    virtual void SetProcessCase(const std::string& processCase) = 0;
    /// True until the server has the label's definition (and without the set or the attribute).
    virtual bool ServerRequiresDefinition() = 0;
    virtual void SetServerRequiresDefinition(bool required) = 0;
    /// The proxy of the item whose values the label shows; nothing when it watches nothing.
    virtual std::shared_ptr<IHXObject> ReportedObject() = 0;
    /// Whether the label belongs to this drawing only and is never sent to the server.
    virtual bool ThisDocumentOnly() = 0;
    virtual void SetThisDocumentOnly(bool only) = 0;
    /// Whether the label's state carries its fields.
    virtual void SetIncludeFieldsInWriteState(bool include) = 0;
    virtual bool IncludeFieldsInWriteState() = 0;
    /// The named field (blanks around the name and letter case aside); nothing, after a report,
    /// when the label has none of that name.
    virtual std::shared_ptr<IHXObject> GetValueField(const std::string& name) = 0;
    virtual std::shared_ptr<IHXObject> GetUnitsField(const std::string& name) = 0;
};
