/*
 * Lets each drawing object change its line style alone while equal styles share storage. Give puts
 * a document style's cached own style in an object's slot; EngineObjectStyle reads that slot on
 * each call and writes through Changing, which copies a shared style first. Reference counts
 * decide when to copy, so one more shared_ptr kept to an own style costs a copy at the next
 * change.
 */
#include "platform/engine/EngineStyles.h"

#include "UserServiceInclude/ports/PlatformPorts.h"

#include "UserServiceInclude/engine/IRuzObject.h"
#include "platform/engine/EngineAttributes.h"
#include "platform/engine/EngineGraphic.h"

std::string EngineLinePattern::Name() { return Read("LinePattern.Name", name_); }

// An own style is built with an empty name, so its name_ stays null and NameText finds the name
// through after_.
EngineLinearStyle::EngineLinearStyle(std::shared_ptr<EngineCalls> calls, std::string name,
                                     std::shared_ptr<EngineLinearStyle> base)
    : EngineElement(std::move(calls)),
      name_(name.empty() ? nullptr : &SharedEngineName(name)),
      base_(std::move(base)) {}

std::string EngineLinearStyle::Name() {
    Enter("LinearStyle.Name");
    return NameText();
}

std::shared_ptr<IRuzLinearStyle> EngineLinearStyle::BaseStyle() {
    Enter("LinearStyle.BaseStyle");
    return Named().base_;
}

std::shared_ptr<IRuzLinePattern> EngineLinearStyle::Pattern() {
    Enter("LinearStyle.Pattern");
    return pattern_;
}

void EngineLinearStyle::SetPattern(const std::shared_ptr<IRuzLinePattern>& pattern) {
    Enter("LinearStyle.Pattern");
    pattern_ = PatternOf(pattern);
}

double EngineLinearStyle::Width() { return Read("LinearStyle.Width", width_); }
void EngineLinearStyle::SetWidth(double width) { Write("LinearStyle.Width", width_, width); }
int32_t EngineLinearStyle::Color() { return Read("LinearStyle.Color", color_); }
void EngineLinearStyle::SetColor(int32_t color) { Write("LinearStyle.Color", color_, color); }

std::shared_ptr<EngineLinePattern> EngineLinearStyle::PatternOf(const std::shared_ptr<IRuzLinePattern>& pattern) {
    if (!pattern) return nullptr;
    auto own = InterfaceCast<EngineLinePattern>(pattern);
    if (!own) ThrowEngineArgumentError("The line pattern is not one of this engine");
    return own;
}

std::shared_ptr<EngineLinearStyle> EngineLinearStyle::OwnStyleAfter(const std::shared_ptr<EngineLinearStyle>& style) {
    auto own = std::make_shared<EngineLinearStyle>(style->Counter(), std::string());
    // The link goes straight to the document style, because Named follows a single step: an own
    // style made from B, itself after document style A, is after A and not B.
    own->after_ = style->after_ ? style->after_ : style;
    own->pattern_ = style->pattern_;
    own->width_ = style->width_;
    own->color_ = style->color_;
    return own;
}

// Made anew once the document style's own look has changed; objects given the old one keep it.
const std::shared_ptr<EngineLinearStyle>& EngineLinearStyle::Unchanged(
    const std::shared_ptr<EngineLinearStyle>& style) {
    // If the cached style has colour 1 and the document style is set to 2, the next call makes a
    // new one with 2. Objects cannot alter the cached one: cache and slot together make a count of
    // at least 2, so Changing copies.
    if (!style->unchanged_ || !style->unchanged_->SameLook(*style)) style->unchanged_ = OwnStyleAfter(style);
    return style->unchanged_;
}

// An object's own style is never changed while another object or a document style holds it, so
// objects can share one until one of them changes.
void EngineLinearStyle::Give(std::shared_ptr<EngineLinearStyle>& slot,
                             const std::shared_ptr<EngineLinearStyle>& style) {
    if (!style)
        slot.reset();
    else
        slot = style->after_ ? style : Unchanged(style);
}

EngineLinearStyle& EngineLinearStyle::Changing(std::shared_ptr<EngineLinearStyle>& slot) {
    // With two objects and the document style's cache holding the style the count is 3, so this
    // slot gets a copy. A second change then finds a count of 1 and edits in place. The slot must
    // not be empty.
    if (slot.use_count() > 1) slot = OwnStyleAfter(slot);
    return *slot;
}

std::shared_ptr<EngineLinearStyle> LinearStyleOf(const std::shared_ptr<IRuzLinearStyle>& style) {
    RuzRequire(style);
    // A view is not an EngineLinearStyle, so it is resolved first, to the own style its object
    // holds at this moment.
    if (auto* view = InterfaceCast<EngineObjectStyle>(style.get())) return view->Kept();
    auto own = InterfaceCast<EngineLinearStyle>(style);
    if (!own) ThrowEngineArgumentError("The linear style is not one of this engine");
    return own;
}

const std::shared_ptr<EngineLinearStyle>& EngineObjectStyle::Kept() const {
    // Read afresh on each call and passed on by reference: a copied pointer would raise the count
    // that Changing looks at.
    const auto& kept = owner_->StyleSlot();
    RuzRequire(kept);
    return kept;
}

// Setting what the style holds already changes nothing, so it copies nothing either.
EngineLinearStyle& EngineObjectStyle::Changing() { return EngineLinearStyle::Changing(owner_->StyleSlot()); }

std::string EngineObjectStyle::Name() {
    Enter("LinearStyle.Name");
    return Kept()->NameText();
}

std::shared_ptr<IRuzLinearStyle> EngineObjectStyle::BaseStyle() {
    Enter("LinearStyle.BaseStyle");
    return Kept()->Named().base_;
}

std::shared_ptr<IRuzLinePattern> EngineObjectStyle::Pattern() {
    Enter("LinearStyle.Pattern");
    return Kept()->pattern_;
}

void EngineObjectStyle::SetPattern(const std::shared_ptr<IRuzLinePattern>& pattern) {
    Enter("LinearStyle.Pattern");
    // A pattern of another engine fails here, before any copy is made.
    auto own = EngineLinearStyle::PatternOf(pattern);
    if (Kept()->pattern_ != own) Changing().pattern_ = std::move(own);
}

double EngineObjectStyle::Width() {
    Enter("LinearStyle.Width");
    return Kept()->width_;
}

void EngineObjectStyle::SetWidth(double width) {
    Enter("LinearStyle.Width");
    // Kept also has to come first because it fails on an empty slot, which Changing would
    // dereference.
    if (Kept()->width_ != width) Changing().width_ = width;
}

int32_t EngineObjectStyle::Color() {
    Enter("LinearStyle.Color");
    return Kept()->color_;
}

void EngineObjectStyle::SetColor(int32_t color) {
    Enter("LinearStyle.Color");
    if (Kept()->color_ != color) Changing().color_ = color;
}

EngineLinearStyles::~EngineLinearStyles() {
    // A document style holds its cached own style, which holds the document style through after_,
    // so neither would be freed without this. Own styles still in objects' slots live on and keep
    // answering name and base.
    for (const auto& entry : Items()) entry.Value->unchanged_.reset();
}

std::shared_ptr<IRuzLinearStyle> EngineLinearStyles::Add(const std::string& name,
                                                         const std::shared_ptr<IRuzLinearStyle>& base) {
    Enter("LinearStyles.Add");
    return AddStyle(name, base ? LinearStyleOf(base) : nullptr);
}

std::shared_ptr<EngineLinearStyle> EngineLinearStyles::AddStyle(const std::string& name,
                                                                std::shared_ptr<EngineLinearStyle> base) {
    auto style = std::make_shared<EngineLinearStyle>(Counter(), name, std::move(base));
    Items().Add(style, name);
    return style;
}

void EngineStyleResources::Add(const std::string& path) {
    Enter("StyleResources.Add");
    // Called only for its failure: the path is recorded once this returns, so a failed Add leaves
    // the list as it was. A path added twice is listed twice.
    FileSystemPort().FileSize(path);
    paths_.push_back(path);
}
