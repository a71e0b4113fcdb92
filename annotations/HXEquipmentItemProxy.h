#pragma once
// The proxy of an equipment item (proxy type 2), a hold cloud (8), a sheet connector (10) and the
// twelfth kind (11, served as equipment): an engine symbol placed on its category layer by its
// connectability, keeping the undo flag, writing the annotations hanging on it, with the
// equipment's context menu. It hands out its symbol and a walk over the annotations hanging on it.
// Its state (HXEquipmentItemProxyState.cpp) is its represented object, where it hangs, its styled
// symbol instance, its kind and what hangs on it; a message naming another symbol file replaces the
// symbol in place. Its trapped members report under "HXEquipmentItemProxy::<member>(<step>)".

#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXEquipmentAnnotation.h"
#include "UserServiceInclude/library/IHXObjectAssembly.h"
#include "annotations/AttachData.h"
#include "annotations/HXItemProxy.h"
#include "annotations/IgnoredModifies.h"

class HXEquipmentItemProxy : public HXMenuItemProxy, public IHXEquipmentAnnotation, public IHXObjectAssembly {
public:
    const char* ClassName() const override { return "HXEquipmentItemProxy"; }
    /// False without the set.
    bool UndoModify() override { return ReadFlag("UndoModify", false); }
    void SetUndoModify(bool undo) override { Write("UndoModify", Variant(undo)); }
    /// Leaves a trace line first.
    void SetCategory(const std::string& category) override;
    /// Forgets the server reference; a failure is reported.
    void OnPaste() override;
    /// Shows "In IHXAnnotationItem_ReadState"; False.
    bool AnnotationItemReadState(const Variant& persistState, const Variant& context) override;
    /// Writes the state.
    bool AnnotationItemWriteState(Variant& persistState, bool recurse) override { return WriteState(persistState, recurse); }

    /// Reads the element: reference and flags; the symbol swapped when the element names another
    /// file (False, nothing more read, when it is found nowhere); a control valve brought forward;
    /// the attach record (refused when it hangs the item on itself or on one of its own parts, the
    /// item then read as a loose one); the represented object (a reply tells the stockpile its map reference);
    /// style, parameters and transform; glued in a label when it hangs on an item (errors from the
    /// leaders on are passed over); category; `Parts` by the context's state, the connect points of
    /// a swapped symbol taking their pipes along. A failure is reported with its step; False.
    bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) override;

    std::shared_ptr<IRuzObject> RUZSymbol() override { return RUZobject(); }
    /// A walk over the annotations hanging on the symbol; it hands out nothing while detached.
    std::shared_ptr<IHXObjectIterator> Parts() override;

protected:
    bool WritesParts() const override { return true; }
    /// The represented object, the attach record (leaders relative to the label) when it hangs,
    /// `Primitive` (style, symbol instance relative to what it hangs on), `SubClass` with the kind.
    void WriteKindState(pugi::xml_node element) override;
    int32_t ContextMenuKind() const override { return 2; }
    std::string MenuContext(bool selected) const override {
        return QualifiedName(selected ? "IHXObjectUI_MenuItemSelected" : "IHXObjectUI_GetContextMenu");
    }
    std::string ChangeServerIdContext() const override { return QualifiedName("ChangeServerId"); }
    std::string WriteStateContext() const override { return QualifiedName("IHXObject_WriteState"); }

private:
    /// The symbol a swap replaced, kept hidden while the connect points the message lists may still
    /// hang on it.
    struct ReplacedSymbol {
        std::shared_ptr<IRuzObject> Symbol;
        bool ConnectPointsFollow = false;  // another file than a placeholder: pipes move to the new one
        int32_t ConnectPointsLeft = 0;
    };

    bool ReadEquipment(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context, std::string& step);
    void ReadCategoryStep(const XmlNodeObject& element, std::string& step);
    void ReadPartsStep(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context, std::string& step,
                       ReplacedSymbol& replaced);
    /// Puts the named file's symbol in place of the drawn one once it holds the item; until then a
    /// failure removes it again and leaves the item on the drawn one. The new symbol's placing is not
    /// queued as the user's edit for as long as `swapping` lasts.
    bool SwapSymbolFor(pugi::xml_node instance, pugi::xml_node node, HXContext& ctx, ReplacedSymbol& replaced,
                       IgnoredModifies& swapping);
    /// Deletes the replaced symbol once no connect point is left on it; kept, it stops being an item.
    static void Retire(const ReplacedSymbol& replaced);
    /// Hangs what hung on the replaced symbol (but its connect points, which the message's parts
    /// move) on the new one; a failure is reported and leaves the rest where it hangs.
    void RehangFrom(const std::shared_ptr<IRuzObject>& replaced, HXContext& ctx);
    void BringControlValveForward();
    void ReadRepresentedObject(pugi::xml_node node, HXContext& ctx);
    void Hang(HXContext& ctx, AttachData& record, std::shared_ptr<IRuzSmartLabel> label,
              const std::shared_ptr<IRuzTransform>& transform);
    /// The message's style: the base style's name, colour, width and pattern, each only when given;
    /// a failure is reported and leaves the rest unread.
    void ReadStyleEx(pugi::xml_node style, std::string& name, int32_t& colour, double& width, std::string& pattern);
    /// The style name; unless "As Drawn" the colour, a width of 0 or more and the pattern ("" for
    /// "Continuous"). A failure is reported.
    void ChangeSymbolStyle(const std::string& name, int32_t colour, double width, const std::string& pattern);
    /// True once the point's pipe has left the replaced symbol.
    bool ReconnectConnectPoint(HXContext& ctx, const std::shared_ptr<IHXObject>& part, pugi::xml_node element);
    /// "HXEquipmentItemProxy::" + procedure + "(" + step + ")".
    static std::string QualifiedName(const std::string& procedure, const std::string& step = "");
};
