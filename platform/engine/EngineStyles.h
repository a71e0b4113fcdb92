#pragma once
// Linear styles and line patterns of the in-memory engine. A document keeps its styles and patterns
// by name (EngineDocument). A drawing object never shares a document style: it keeps a style of its
// own after one of the document's, that starts as a copy of that style's colour, width and pattern
// and answers that style's name and base, so that changing one object's colour leaves every other
// object alone.
//
// Most objects keep the look they were given, so objects given the same look share one style until
// one of them hands its style out (LinearStyle), through which the library may change it: the object
// then takes a copy of its own first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzStyles.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/EngineCollection.h"

class EngineLinePattern : public IRuzLinePattern, public EngineElement {
public:
    EngineLinePattern(std::shared_ptr<EngineCalls> calls, std::string name, std::string inferredName)
        : EngineElement(std::move(calls)), name_(std::move(name)), inferredName_(std::move(inferredName)) {}

    std::string Name() override;
    std::string InferredName() override { return Read("LinePattern.InferredName", inferredName_); }

private:
    std::string name_;
    std::string inferredName_;
};

/// A style item of a document, with its sub-object (itself a style item without one); settings 0.
class EngineStyleItem : public IRuzStyleItem, public EngineElement {
public:
    EngineStyleItem(std::shared_ptr<EngineCalls> calls, std::string name, bool withSubObject)
        : EngineElement(calls),
          name_(std::move(name)),
          subObject_(withSubObject ? std::make_shared<EngineStyleItem>(calls, name_, false) : nullptr) {}

    std::string Name() override { return Read("StyleItem.Name", name_); }
    int32_t Setting() override { return Read("StyleItem.Setting", setting_); }
    void SetSetting(int32_t value) override { Write("StyleItem.Setting", setting_, value); }
    std::shared_ptr<IRuzStyleItem> SubObject() override { return Read("StyleItem.SubObject", subObject_); }

private:
    std::string name_;
    int32_t setting_ = 0;
    std::shared_ptr<EngineStyleItem> subObject_;
};

class EngineLinearStyle : public IRuzLinearStyle, public EngineElement {
public:
    /// A style of a document, based on `base` when one is given.
    EngineLinearStyle(std::shared_ptr<EngineCalls> calls, std::string name,
                      std::shared_ptr<EngineLinearStyle> base = nullptr);

    std::string Name() override;
    std::shared_ptr<IRuzLinearStyle> BaseStyle() override;
    std::shared_ptr<IRuzLinePattern> Pattern() override;
    void SetPattern(const std::shared_ptr<IRuzLinePattern>& pattern) override;
    double Width() override;
    void SetWidth(double width) override;
    int32_t Color() override;
    void SetColor(int32_t color) override;

    /// Puts a drawing object's own style after `style` in the object's slot (nothing for no style):
    /// one after the document style an object's own style is after, with that document style's
    /// name and base, and `style`'s colour, width and pattern.
    static void Give(std::shared_ptr<EngineLinearStyle>& slot, const std::shared_ptr<EngineLinearStyle>& style);
    /// Makes the style in an object's slot the object's alone, so that it may be handed out.
    static void Unshare(std::shared_ptr<EngineLinearStyle>& slot);

private:
    /// An own style with `style`'s look, shared with other objects given the same look.
    static std::shared_ptr<EngineLinearStyle> SharedStyleAfter(const std::shared_ptr<EngineLinearStyle>& style);
    /// A fresh own style with `style`'s look.
    static std::shared_ptr<EngineLinearStyle> OwnStyleAfter(const std::shared_ptr<EngineLinearStyle>& style);
    /// Becomes an own style with `style`'s look.
    void TakeLook(const std::shared_ptr<EngineLinearStyle>& style);
    bool SameLook(const EngineLinearStyle& other) const {
        return pattern_ == other.pattern_ && width_ == other.width_ && color_ == other.color_;
    }
    /// The document style: this one, or the one this own style is after.
    const EngineLinearStyle& Named() const { return after_ ? *after_ : *this; }

    const std::string* name_;  // the shared copy, none for ""; an own style answers its document style's
    std::shared_ptr<EngineLinearStyle> base_;  // likewise
    std::shared_ptr<EngineLinePattern> pattern_;
    double width_ = 0;
    int32_t color_ = 0;
    bool shared_ = false;                       // an own style several objects keep; it never changes
    std::shared_ptr<EngineLinearStyle> after_;  // the document style an object's own style is after
    // A document style's shared own style with its look. Objects join and hand their styles out
    // one after another, so the document style holds it lest it be made anew for each; the styles
    // collection lets go of it (it points back) as the collection goes.
    std::shared_ptr<EngineLinearStyle> unchanged_;
    friend class EngineLinearStyles;
};

/// The style behind the interface; fails with 91 for nothing and 5 for a style of another engine.
std::shared_ptr<EngineLinearStyle> LinearStyleOf(const std::shared_ptr<IRuzLinearStyle>& style);

/// A document's linear styles.
class EngineLinearStyles : public EngineCollection<EngineLinearStyle, IRuzLinearStyle, IRuzLinearStyles> {
public:
    using EngineCollection::EngineCollection;
    ~EngineLinearStyles() override;

    std::shared_ptr<IRuzLinearStyle> Add(const std::string& name,
                                         const std::shared_ptr<IRuzLinearStyle>& base) override;
    /// Adds a style without counting the call, for the document and tests.
    std::shared_ptr<EngineLinearStyle> AddStyle(const std::string& name, std::shared_ptr<EngineLinearStyle> base);
};

/// A document's style resource files: the paths added, in order. Adding asks the file-system port
/// for the file's size, so a missing file fails as the file system does.
class EngineStyleResources : public IRuzStyleResources, public EngineElement {
public:
    using EngineElement::EngineElement;

    void Add(const std::string& path) override;

    /// The paths added (not counted).
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};
