#pragma once
// The in-memory engine's object tree. Every engine object is an EngineObject: it has its kind, its
// name (unique among its siblings, letter case aside), its layer, its attribute sets and the objects
// it holds, in the order they were added. The application holds documents, a document sheets, and
// sheets, symbols and smart labels (the EngineContainers) hold drawing objects. A parent owns its
// children; children point back weakly. An object may also own parts that it does not list among
// the objects it holds (a connector's line string); a part names its owner as its parent. Deleting
// an object takes it and everything below it out of the tree, and every later call on them fails.
//
// A drawing object of an open document announces itself to the application's subscribers as it
// changes, synchronously, whoever changes it: NotifyModify when it joins a holder (new), moves
// (Transform) or changes layer, NotifyDelete just before it is deleted.
//
// Members of the engine interfaces are counted for fault injection (EngineCalls.h); the public
// members without an interface behind them are the stand-in's own, for tests and the host.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/KeyedCollection.h"
#include "platform/engine/EngineAttributes.h"
#include "platform/engine/EngineCalls.h"

class EngineApplication;

class EngineObject : public virtual IRuzObject, public EngineElement, public std::enable_shared_from_this<EngineObject> {
public:
    using Children = KeyedCollection<std::shared_ptr<EngineObject>>;

    EngineObject(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application, int32_t type);

    int32_t Type() override;
    std::string name() override;
    std::shared_ptr<IRuzObject> Parent() override;
    std::shared_ptr<IRuzApplication> Application() override;
    std::string Layer() override;
    void SetLayer(const std::string& layer) override;
    void Delete() override;
    /// The editor deleting the object on its own account (the user's delete, or one that another
    /// change takes along): announced as Delete is, but not an automation call, so not counted (a
    /// fault armed for the library's calls does not fall on it).
    void DeleteByUser();
    bool IsAttributeSetPresent(const std::string& name) override;
    std::shared_ptr<IRuzAttributeSets> AttributeSets() override;
    /// The names from the document's sheet down to the object, joined by "/": names are unique
    /// among siblings and travel with the file, so the key does too.
    std::string Key() override;

    /// The objects this one holds, in order (not counted).
    const Children& HeldObjects() const;
    /// The object's name as it stands (not counted).
    const std::string& NameText() const { return name_; }
    /// The object's `Type` (not counted).
    int32_t Kind() const { return type_; }
    /// The names of the object's attribute sets, in the order they were added (not counted).
    std::vector<std::string> AttributeSetNames() const;
    /// The attribute set of that name; nothing when the object has none (not counted).
    std::shared_ptr<EngineAttributeSet> FindAttributeSet(const std::string& name) const {
        return sets_ ? sets_->Find(name) : nullptr;
    }
    /// Adds an empty attribute set, as a file read does (not counted); fails when the name is taken.
    std::shared_ptr<EngineAttributeSet> PutAttributeSet(const std::string& name) { return Sets().AddSet(name); }
    /// The object's layer as it stands (not counted).
    const std::string& LayerText() const { return *layer_; }
    /// The object that holds this one; nothing for the application and for objects out of the tree
    /// (not counted).
    std::shared_ptr<EngineObject> ParentObject() const { return parent_.lock(); }
    /// The document above this object; nothing for the application, documents and objects out of
    /// the tree (not counted).
    std::shared_ptr<EngineObject> OwningDocument() const;
    /// Adds a drawing object of the kind, named `name` or a fresh name; fails for a kind that is not
    /// a drawing object, for a name already used here, and on an object that holds no drawing
    /// objects.
    std::shared_ptr<EngineObject> Add(int32_t type, const std::string& name = "");

    /// A draw order below every one handed out before among this object's children (not counted).
    int64_t NextBackOrder() { return --backOrder_; }
    /// A draw order above every one handed out before among this object's children (not counted).
    int64_t NextFrontOrder() { return ++frontOrder_; }

    /// Puts the object on a layer without counting the call, for the engine's own cascades and tests.
    void PutOnLayer(const std::string& layer) { layer_ = &SharedEngineName(layer); }

    /// The layer new drawing objects are put on.
    static constexpr const char* kDefaultLayer = "Default";

protected:
    /// Puts a new child under this object, named `name` or, when that is empty, a fresh name made
    /// from `baseName`; fails (457) when the name is taken. The child then learns it joined and,
    /// when `announce` is set, is announced as a new object.
    void Adopt(const std::shared_ptr<EngineObject>& child, const std::string& name, const std::string& baseName,
               bool announce = true);
    /// Raises NotifyModify for this object when it is a drawing object of an open document.
    void AnnounceModified(bool isNew);
    /// Moves an object of the tree, with everything it holds, from its holder to this object; it keeps
    /// its name unless that is taken here. Nothing is detached on the way.
    void Claim(const std::shared_ptr<EngineObject>& child);
    /// Makes `part` a part of this object under that name: it names this object as its parent but
    /// is not one of the objects held.
    void AttachPart(EngineObject& part, const std::string& name);
    /// Makes room for `count` more children at once, for a holder that knows how many it will take.
    void ReserveChildren(size_t count) {
        if (count > 0) Held().Objects.ReserveMore(count);
    }
    /// Takes a child out of the tree; the child and its descendants are detached.
    void Remove(EngineObject& child);
    /// A collection view of the children, for Documents, Sheets and DrawingObjects.
    std::shared_ptr<IRuzObjects> HeldObjectList();
    std::shared_ptr<EngineApplication> OwningApplication() const { return application_.lock(); }
    bool IsInTree() const { return !parent_.expired(); }
    void BindApplication(std::weak_ptr<EngineApplication> application) { application_ = std::move(application); }

    /// Documents and the application cannot be deleted.
    virtual bool CanBeDeleted() const { return true; }
    /// The objects outside this one's tree that go when it is deleted (a label's leader lines).
    virtual std::vector<std::shared_ptr<EngineObject>> DeletedAlong() { return {}; }
    /// Called after a child left this object.
    virtual void ChildRemoved(EngineObject&) {}
    /// Called once the object has its place in the tree.
    virtual void Joined() {}
    /// Whether Add may put drawing objects here.
    virtual bool HoldsDrawingObjects() const { return false; }
    /// Detaches the object, its attribute sets, its parts and everything it holds.
    virtual void DetachTree();

private:
    friend class EngineFile;
    std::string FreshChildName(const std::string& baseName);
    /// The application whose subscribers hear of changes to this object; nothing when the object
    /// is no drawing object of an open document.
    std::shared_ptr<EngineApplication> AnnouncingApplication() const;

    int32_t type_;
    std::string name_;
    const std::string* layer_;  // the shared copy: a drawing has few layers and many objects
    std::weak_ptr<EngineObject> parent_;
    std::weak_ptr<EngineApplication> application_;
    // What an object holds, made with its first child: most drawing objects never hold one.
    struct Holdings {
        Children Objects;
        // Per base name, so fresh names never rescan; a holder names its children from a few.
        std::vector<std::pair<std::string, int32_t>> NextNumber;
    };
    Holdings& Held();

    // Made when first asked for: the primitives inside symbols and labels never carry a set. Handed
    // out sharing the object.
    EngineAttributeSets& Sets();
    std::unique_ptr<EngineAttributeSets> sets_;
    std::unique_ptr<Holdings> holdings_;
    int64_t backOrder_ = 0;  // the lowest draw order a child was sent back to
    int64_t frontOrder_ = 0;  // the highest draw order a child was brought to the front to
};

/// A collection view over the objects an engine object holds, as the library sees it (`Interface`
/// is IRuzObjects or one that adds to it).
template <class Interface = IRuzObjects>
class EngineObjectList : public Interface, public EngineElement {
public:
    EngineObjectList(std::shared_ptr<EngineCalls> calls, std::shared_ptr<EngineObject> owner)
        : EngineElement(std::move(calls)), owner_(std::move(owner)) {}

    int32_t Count() override {
        Enter("Collection.Count");
        return owner_->HeldObjects().Count();
    }
    std::shared_ptr<IRuzObject> Item(int32_t position) override {
        Enter("Collection.Item");
        return owner_->HeldObjects().Item(position);
    }
    std::shared_ptr<IRuzObject> Item(const std::string& name) override {
        Enter("Collection.Item");
        return owner_->HeldObjects().Item(name);
    }

protected:
    const std::shared_ptr<EngineObject>& Owner() const { return owner_; }

private:
    std::shared_ptr<EngineObject> owner_;
};

/// An object that holds drawing objects: a sheet (over EngineObject), a symbol or a smart label
/// (over EngineGraphic).
template <class Base>
class EngineContainer : public Base, public virtual IRuzContainer {
public:
    using Base::Base;

    std::shared_ptr<IRuzObjects> DrawingObjects() override {
        this->Enter("DrawingObjects");
        return this->HeldObjectList();
    }

protected:
    bool HoldsDrawingObjects() const override { return true; }
};
