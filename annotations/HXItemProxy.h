#pragma once
// The least proxy of a drawing item: it stands for its engine object, reads its server reference and
// proxy type from the object's "HXAnnotationItem" set and stores its kind and auxiliary texts there;
// when its item is deleted it leaves the record that names the item to the server.
// The item classes (annotation items, equipment, labels, connectors and their features) derive from
// it until each is built in full; their state operations fail as a member not built yet does.
// The category and the two editability flags are here in the least form the layer services need.

#include <memory>
#include <string>

#include "UserServiceInclude/IHXAnnotationItem.h"
#include "UserServiceInclude/IHXObject.h"
#include "platform/automation/Variant.h"

class HXItemProxy : public IHXObject, public IHXAnnotationItem {
public:
    std::string ServerId() override;
    /// The type stored on the object; -1 (untagged) without the set.
    int32_t ProxyType() override;
    std::shared_ptr<IRuzObject> RUZobject() override { return object_; }
    void SetType(const std::string& type) override;
    void SetAuxData(const std::string& auxData) override;
    bool IgnoreModify() override;
    bool UndoModify() override { return ReadBoolean("UndoModify"); }
    void SetMarkUp(bool markUp) override { Write("MarkUp", Variant(markUp)); }
    /// Fails when the item has a server reference and `context` holds neither an operation context
    /// nor Empty.
    std::shared_ptr<IHXObject> OnDelete(const Variant& context) override;
    std::string Category() override;
    /// The layer services are those of the object's document (CHXDwgApp::LayerServicesOf); the
    /// editability the object is placed with is CategoryLayerEditable.
    void SetCategory(const std::string& category) override;
    bool IsRepresentedObjEditable() override;
    bool IsRepresentedObjConnectable() override;
    std::shared_ptr<IHXPresentedObject> Represents() override;
    /// Empties the server reference.
    void OnPaste() override { Write("ServerId", Variant(std::string())); }
    /// The editability the Category setter places the item with: its connectability, unless the
    /// item's class places by editability (labels and annotation items).
    virtual bool CategoryLayerEditable() { return IsRepresentedObjConnectable(); }
    /// Binds the proxy to its engine object; true when the object carries the item set.
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    bool Detach() override;
    /// Not built yet: fails with 9999 "Function not implemented".
    bool ReadState(const Variant& persistState, const Variant& context) override;
    /// The least form: an "AnnotationElement" naming the item by server reference, or by client id
    /// while it has none; with `recurse` also the elements of the annotations hanging on it.
    bool WriteState(Variant& persistState, bool recurse) override;
    bool IsValid() override { return object_ != nullptr; }
    /// True when the item is on the server (it has a server reference).
    bool Exists() override { return !ServerId().empty(); }

protected:
    bool HasSet() const;
    Variant Read(const char* attribute) const;
    void Write(const char* attribute, const Variant& value);

private:
    void RemoveFromOwnDrawingMap(const std::string& serverId);
    /// A Boolean attribute; True without the set.
    bool ReadFlag(const char* attribute) const;
    /// A Boolean attribute; False without the set.
    bool ReadBoolean(const char* attribute) const;

    std::shared_ptr<IRuzObject> object_;
};
