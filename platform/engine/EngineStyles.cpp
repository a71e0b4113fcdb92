#include "platform/engine/EngineStyles.h"

#include "UserServiceInclude/ports/PlatformPorts.h"

#include "UserServiceInclude/engine/IRuzObject.h"

std::string EngineLinePattern::Name() { return Read("LinePattern.Name", name_); }

EngineLinearStyle::EngineLinearStyle(std::shared_ptr<EngineCalls> calls, std::string name,
                                     std::shared_ptr<EngineLinearStyle> base)
    : EngineElement(std::move(calls)), name_(std::move(name)), base_(std::move(base)) {}

std::string EngineLinearStyle::Name() { return Read("LinearStyle.Name", name_); }

std::shared_ptr<IRuzLinearStyle> EngineLinearStyle::BaseStyle() {
    Enter("LinearStyle.BaseStyle");
    return base_;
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

std::shared_ptr<EngineLinearStyle> EngineLinearStyle::OwnStyleAfter(const std::shared_ptr<EngineLinearStyle>& style) {
    const auto& document = style->after_ ? style->after_ : style;
    auto own = std::make_shared<EngineLinearStyle>(style->Counter(), document->name_, document->base_);
    own->after_ = document;
    own->pattern_ = style->pattern_;
    own->width_ = style->width_;
    own->color_ = style->color_;
    return own;
}

std::shared_ptr<EngineLinearStyle> LinearStyleOf(const std::shared_ptr<IRuzLinearStyle>& style) {
    RuzRequire(style);
    auto own = InterfaceCast<EngineLinearStyle>(style);
    if (!own) ThrowEngineArgumentError("The linear style is not one of this engine");
    return own;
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
