#include "platform/engine/EngineStyles.h"

#include "UserServiceInclude/ports/PlatformPorts.h"

#include "UserServiceInclude/engine/IRuzObject.h"
#include "platform/engine/EngineAttributes.h"

std::string EngineLinePattern::Name() { return Read("LinePattern.Name", name_); }

EngineLinearStyle::EngineLinearStyle(std::shared_ptr<EngineCalls> calls, std::string name,
                                     std::shared_ptr<EngineLinearStyle> base)
    : EngineElement(std::move(calls)),
      name_(name.empty() ? nullptr : &SharedEngineName(name)),
      base_(std::move(base)) {}

std::string EngineLinearStyle::Name() {
    Enter("LinearStyle.Name");
    const std::string* name = Named().name_;
    return name ? *name : std::string();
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
    if (!pattern) {
        pattern_.reset();
        return;
    }
    auto own = InterfaceCast<EngineLinePattern>(pattern);
    if (!own) ThrowEngineArgumentError("The line pattern is not one of this engine");
    pattern_ = own;
}

double EngineLinearStyle::Width() { return Read("LinearStyle.Width", width_); }
void EngineLinearStyle::SetWidth(double width) { Write("LinearStyle.Width", width_, width); }
int32_t EngineLinearStyle::Color() { return Read("LinearStyle.Color", color_); }
void EngineLinearStyle::SetColor(int32_t color) { Write("LinearStyle.Color", color_, color); }

void EngineLinearStyle::TakeLook(const std::shared_ptr<EngineLinearStyle>& style) {
    after_ = style->after_ ? style->after_ : style;
    pattern_ = style->pattern_;
    width_ = style->width_;
    color_ = style->color_;
}

std::shared_ptr<EngineLinearStyle> EngineLinearStyle::OwnStyleAfter(const std::shared_ptr<EngineLinearStyle>& style) {
    auto own = std::make_shared<EngineLinearStyle>(style->Counter(), std::string());
    own->TakeLook(style);
    return own;
}

// A document style keeps the shared copy of its look, and makes a new one once its own look has
// changed; a snapshot of an object's style is shared by the objects that take it.
std::shared_ptr<EngineLinearStyle> EngineLinearStyle::SharedStyleAfter(
    const std::shared_ptr<EngineLinearStyle>& style) {
    if (style->shared_) return style;
    if (!style->after_ && style->unchanged_ && style->unchanged_->SameLook(*style)) return style->unchanged_;
    auto unchanged = OwnStyleAfter(style);
    unchanged->shared_ = true;
    if (!style->after_) style->unchanged_ = unchanged;
    return unchanged;
}

// An own style that only the slot holds any more can no longer be told apart from a new one, so it
// takes the new look in place.
void EngineLinearStyle::Give(std::shared_ptr<EngineLinearStyle>& slot,
                             const std::shared_ptr<EngineLinearStyle>& style) {
    if (!style)
        slot.reset();
    else if (slot && !slot->shared_ && slot.use_count() == 1)
        slot->TakeLook(style);
    else
        slot = SharedStyleAfter(style);
}

void EngineLinearStyle::Unshare(std::shared_ptr<EngineLinearStyle>& slot) {
    if (slot && slot->shared_) slot = OwnStyleAfter(slot);
}

std::shared_ptr<EngineLinearStyle> LinearStyleOf(const std::shared_ptr<IRuzLinearStyle>& style) {
    RuzRequire(style);
    auto own = InterfaceCast<EngineLinearStyle>(style);
    if (!own) ThrowEngineArgumentError("The linear style is not one of this engine");
    return own;
}

EngineLinearStyles::~EngineLinearStyles() {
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
    FileSystemPort().FileSize(path);
    paths_.push_back(path);
}
